#include <QSignalSpy>
#include <QTest>

#include "app/LUMLabelViewController.h"

class tst_LUMLabelViewController : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsHintText()
    {
        LUMLabelViewController controller;
        QCOMPARE(controller.label(), QStringLiteral("Type a film's title"));
    }

    void setLabelTextChangesTheLabelOncePerChange()
    {
        LUMLabelViewController controller;
        QSignalSpy changed(&controller, &LUMLabelViewController::labelChanged);

        controller.setLabelText(QStringLiteral("Type a series' title"));
        QCOMPARE(controller.label(), QStringLiteral("Type a series' title"));
        QCOMPARE(changed.size(), 1);

        controller.setLabelText(QStringLiteral("Type a series' title"));
        QCOMPARE(changed.size(), 1);

        controller.setLabelText(QString());
        QCOMPARE(controller.label(), QString());
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_LUMLabelViewController)
#include "tst_LUMLabelViewController.moc"
