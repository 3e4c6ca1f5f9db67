// A source with one translated text and one that the .ts file beside it does not have.
#include <QCoreApplication>

QString translated() { return QCoreApplication::translate("Sample", "Translated"); }
QString forgotten() { return QCoreApplication::translate("Sample", "Forgotten"); }
