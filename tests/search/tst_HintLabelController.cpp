/*
 * Checks the search hint label: it starts with its fixed text, and setLabelText emits labelChanged
 * only when the stored text actually differs, which a signal spy counts.
 */
#include <QSignalSpy>
#include <QTest>

#include "search/HintLabelController.h"

class tst_HintLabelController : public QObject
{
    Q_OBJECT

private slots:
    void startsWithItsHintText()
    {
        HintLabelController controller;
        QCOMPARE(controller.label(), QStringLiteral("Type a film's title"));
    }

    void setLabelTextChangesTheLabelOncePerChange()
    {
        HintLabelController controller;
        QSignalSpy changed(&controller, &HintLabelController::labelChanged);

        controller.setLabelText(QStringLiteral("Type a series' title"));
        QCOMPARE(controller.label(), QStringLiteral("Type a series' title"));
        QCOMPARE(changed.size(), 1);

        // Setting the same text again emits nothing.
        controller.setLabelText(QStringLiteral("Type a series' title"));
        QCOMPARE(changed.size(), 1);

        // A null string counts as a change from the series text, so it is stored and emits once
        // more.
        controller.setLabelText(QString());
        QCOMPARE(controller.label(), QString());
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(tst_HintLabelController)
#include "tst_HintLabelController.moc"
