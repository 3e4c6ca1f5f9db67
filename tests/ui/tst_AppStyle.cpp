/*
 * Checks that the app's library brings its Quick Controls configuration in as a resource, so a
 * plain `QQmlEngine` draws controls in the Material style. A one-control QML snippet compares
 * Material's theme, accent, background, primary and foreground with the colours of the `Theme`
 * type from the `Cinecue` module. The comparisons run inside QML and come back as boolean
 * properties.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtTest>

/**
 * Every program that links the app's library draws its controls in the Material dark style, with the
 * Theme's colours: the style file travels inside the library.
 */
class tst_AppStyle : public QObject
{
    Q_OBJECT

private slots:
    void materialDarkInTheThemesColours();
};

void tst_AppStyle::materialDarkInTheThemesColours()
{
    // The configuration at the resource root is what selects the style; its absence fails the test
    // here rather than in a colour comparison below.
    QVERIFY(QFile::exists(QStringLiteral(":/qtquickcontrols2.conf")));
    QQmlEngine engine;
    // `qrc:/qt/qml` is where Qt places QML modules compiled into resources, so `import Cinecue`
    // resolves only with this path added.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // Each colour is compared with `Qt.colorEqual` inside QML, where `Theme` is reachable, and
    // read back as a bool.
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        import Cinecue
        Slider {
            property bool dark: Material.theme === Material.Dark
            property color accent: Material.accent
            property bool accentIsTheme: Qt.colorEqual(Material.accent, Theme.accent)
            property bool backgroundIsTheme: Qt.colorEqual(Material.background, Theme.background)
            property bool primaryIsTheme: Qt.colorEqual(Material.primary, Theme.surface)
            property bool foregroundIsTheme: Qt.colorEqual(Material.foreground, Theme.primaryText)
        })",
                      QUrl(QStringLiteral("qrc:/tst_AppStyle.qml")));
    // `create` returns null when the snippet fails to load or compile; the `unique_ptr` deletes
    // the slider when the test ends.
    std::unique_ptr<QObject> slider(component.create());
    QVERIFY2(slider, qPrintable(component.errorString()));

    QCOMPARE(QQuickStyle::name(), "Material");
    QVERIFY(slider->property("dark").toBool());
    // The accent is also pinned to exact RGB values, so a change to the `Theme` accent fails here
    // even though `accentIsTheme` would still hold.
    QCOMPARE(slider->property("accent").value<QColor>(), QColor(0x0a, 0x84, 0xff));
    QVERIFY(slider->property("accentIsTheme").toBool());
    QVERIFY(slider->property("backgroundIsTheme").toBool());
    QVERIFY(slider->property("primaryIsTheme").toBool());
    QVERIFY(slider->property("foregroundIsTheme").toBool());
}

QTEST_MAIN(tst_AppStyle)
#include "tst_AppStyle.moc"
