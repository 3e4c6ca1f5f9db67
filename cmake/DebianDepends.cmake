# Run by CPack (CPACK_PROJECT_CONFIG_FILE) before it builds the Debian package: adds to Depends the
# packages that hold the QML modules the app imports. dpkg-shlibdeps sees only the libraries the binary
# links; QML modules are plugins and QML files that the engine loads at run time.
#
# Qt's qmlimportscanner reads the import lines of src/**/*.qml, here and now, and follows them into
# the modules they name: the list holds every module the app imports and the modules those import in
# turn. Each module's qmldir is looked up with dpkg-query to name the package that installs it.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(imports_file "${CPACK_TOPLEVEL_DIRECTORY}/qml-imports.cmake")
execute_process(
  COMMAND "${CPACK_CINECUE_QMLIMPORTSCANNER}" -rootPath "${CPACK_CINECUE_QML_SOURCE_DIR}"
          -importPath "${CPACK_CINECUE_QT_QML_DIR}" -cmake-output -output-file "${imports_file}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qmlimportscanner failed on ${CPACK_CINECUE_QML_SOURCE_DIR}")
endif()
include("${imports_file}")

# Modules that a module loads from C++ at run time, so that qmlimportscanner cannot follow them: the
# non-native file and colour dialogs of QtQuick.Dialogs are QML files in QtQuick.Dialogs.quickimpl,
# which import these.
set(runtime_QtQuick.Dialogs
    QtQuick/Dialogs/quickimpl QtQuick/Layouts Qt/labs/folderlistmodel QtQuick/Controls QtQuick/Templates)

set(qml_dirs "")
set(qml_root "")
math(EXPR last "${qml_import_scanner_imports_count} - 1")
foreach(i RANGE ${last})
  cmake_parse_arguments(module "" "NAME;PATH;RELATIVEPATH;TYPE" "" ${qml_import_scanner_import_${i}})
  if(module_NAME STREQUAL CPACK_CINECUE_QML_MODULE_URI)
    continue() # our own module is compiled into the binary
  endif()
  if(NOT module_PATH)
    # QtQuick.Controls names the styles of every platform as optional imports; Linux has not these.
    if(module_NAME MATCHES "^QtQuick\\.Controls\\.(Windows|macOS|iOS)$")
      continue()
    endif()
    message(FATAL_ERROR "The QML module ${module_NAME} is imported but not installed on this machine")
  endif()
  list(APPEND qml_dirs "${module_PATH}")
  if(module_RELATIVEPATH)
    string(REGEX REPLACE "/${module_RELATIVEPATH}$" "" qml_root "${module_PATH}")
  endif()
  foreach(runtime IN LISTS runtime_${module_NAME})
    list(APPEND qml_dirs "${qml_root}/${runtime}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES qml_dirs)

set(packages "")
foreach(dir IN LISTS qml_dirs)
  execute_process(COMMAND dpkg-query --search "${dir}/qmldir"
                  OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No Debian package installs ${dir}/qmldir")
  endif()
  # "qml6-module-qtquick:amd64: /usr/lib/.../qmldir"
  string(REGEX MATCH "^[a-z0-9.+-]+" package "${owner}")
  list(APPEND packages ${package})
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
list(APPEND packages ${CPACK_CINECUE_RUNTIME_DEPENDS})

list(JOIN packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
message(STATUS "Depends besides the linked libraries: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
