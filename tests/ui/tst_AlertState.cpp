/*
 * Tests AlertState, which holds one alert's message, title, style, cancel and default texts and
 * whether it is up. `show` raises the alert and fills those texts, while `close` or `choose` take
 * it down. `choose` also reports the answer through `actionChosen`. The tests pin the order of
 * signals: texts change before `visibleChanged`, and visibility drops before `actionChosen`. They
 * also pin which calls emit nothing: a repeated `show`, and a `close` or `choose` while the alert
 * is down.
 */
#include <QtTest>

#include "ui/AlertState.h"

class tst_AlertState : public QObject
{
    Q_OBJECT

private slots:
    void showThenChoose_data();
    void showThenChoose();
    void textsAreSetBeforeTheAlertGoesUp();
    void anUnchangedAlertSignalsNothing();
    void closingOrChoosingWhenDown();
};

void tst_AlertState::showThenChoose_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("shownDefaultText");
    QTest::addColumn<bool>("defaultAction");
    // An empty default text reads back as "OK" through `defaultText()`, while an empty cancel text
    // stays empty; the style ints pass through unchanged.
    QTest::newRow("a failure: title, message and OK") << "Error" << 0 << "" << "" << "OK" << true;
    QTest::newRow("a question: default chosen") << "" << 2 << "Not now" << "Rate now" << "Rate now" << true;
    QTest::newRow("a question: cancel chosen") << "Warning" << 7 << "Not now" << "OK" << "OK" << false;
}

void tst_AlertState::showThenChoose()
{
    QFETCH(QString, title);
    QFETCH(int, style);
    QFETCH(QString, cancelText);
    QFETCH(QString, defaultText);
    QFETCH(QString, shownDefaultText);
    QFETCH(bool, defaultAction);
    AlertState alert;
    QSignalSpy chosen(&alert, &AlertState::actionChosen);

    alert.show(QStringLiteral("The file could not be read."), title, style, cancelText, defaultText);
    QVERIFY(alert.visible());
    QCOMPARE(alert.title(), title);
    QCOMPARE(alert.message(), "The file could not be read.");
    QCOMPARE(alert.style(), style);
    QCOMPARE(alert.cancelText(), cancelText);
    QCOMPARE(alert.defaultText(), shownDefaultText);

    // The owner still reads which alert answered when the action arrives.
    int styleSeen = -1;
    bool visibleSeen = true;
    // Connected after the spy, this lambda records what a receiver of `actionChosen` can still
    // read at that moment: the style of the answered alert, with `visible()` already false.
    connect(&alert, &AlertState::actionChosen, this, [&] {
        styleSeen = alert.style();
        visibleSeen = alert.visible();
    });
    alert.choose(defaultAction);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toBool(), defaultAction);
    QCOMPARE(styleSeen, style);
    // Visibility has dropped before `actionChosen` is emitted, so a receiver that raises a new
    // alert from the handler is not undone afterwards.
    QVERIFY(!visibleSeen);
    QVERIFY(!alert.visible());
}

void tst_AlertState::textsAreSetBeforeTheAlertGoesUp()
{
    AlertState alert;
    alert.show(QStringLiteral("first"), QStringLiteral("One"), 1, QStringLiteral("No"), QStringLiteral("Yes"));
    // Taking the first alert down makes the next `show` raise it again, so `visibleChanged` fires
    // during that call.
    alert.close();

    QStringList seen;
    // Whatever the texts are when `visibleChanged` fires is what this records, so the test fails
    // if any text is set only after the alert goes up.
    connect(&alert, &AlertState::visibleChanged, this, [&] {
        seen = {alert.title(), alert.message(), alert.cancelText(), alert.defaultText(),
                QString::number(alert.style())};
    });
    QSignalSpy title(&alert, &AlertState::titleChanged);
    QSignalSpy message(&alert, &AlertState::messageChanged);
    QSignalSpy cancel(&alert, &AlertState::cancelTextChanged);
    QSignalSpy defaultText(&alert, &AlertState::defaultTextChanged);
    QSignalSpy style(&alert, &AlertState::styleChanged);
    // With no cancel or default text given, the alert shows an empty cancel text and "OK" as the
    // default. Against the first alert, title "One"→"", message "first"→"second", cancel "No"→"",
    // default "Yes"→"OK" and style 1→2 all change.
    alert.show(QStringLiteral("second"), QString(), 2);

    QCOMPARE(seen, (QStringList{"", "second", "", "OK", "2"}));
    // Five properties changed and five signals came, one each; a property that emitted twice or
    // not at all would break the sum.
    QCOMPARE(title.count() + message.count() + cancel.count() + defaultText.count() + style.count(), 5);
}

void tst_AlertState::anUnchangedAlertSignalsNothing()
{
    AlertState alert;
    alert.show(QStringLiteral("Are you sure?"), QStringLiteral("Warning"), 0, QStringLiteral("Not now"));
    QSignalSpy visible(&alert, &AlertState::visibleChanged);
    QSignalSpy message(&alert, &AlertState::messageChanged);
    QSignalSpy title(&alert, &AlertState::titleChanged);
    QSignalSpy defaultText(&alert, &AlertState::defaultTextChanged);

    // The same texts while the alert is up: no visibility change and no text signal.
    alert.show(QStringLiteral("Are you sure?"), QStringLiteral("Warning"), 0, QStringLiteral("Not now"));
    QCOMPARE(visible.count() + message.count() + title.count() + defaultText.count(), 0);

    // A new message while the alert is up changes the message alone.
    alert.show(QStringLiteral("Really?"), QStringLiteral("Warning"), 0, QStringLiteral("Not now"));
    QCOMPARE(message.count(), 1);
    QCOMPARE(visible.count() + title.count() + defaultText.count(), 0);
}

void tst_AlertState::closingOrChoosingWhenDown()
{
    AlertState alert;
    QSignalSpy visible(&alert, &AlertState::visibleChanged);
    QSignalSpy chosen(&alert, &AlertState::actionChosen);
    // On an alert never shown, `close` and `choose` emit nothing.
    alert.close();
    alert.choose(true);
    QCOMPARE(visible.count(), 0);
    QCOMPARE(chosen.count(), 0);

    alert.show(QStringLiteral("Are you sure?"));
    alert.close();
    // Two `visibleChanged` signals: one as `show` raised the alert, one as `close` took it down.
    QCOMPARE(visible.count(), 2);
    QCOMPARE(chosen.count(), 0);
    // Closing keeps the texts, so a view fading the alert out still has its message.
    QCOMPARE(alert.message(), "Are you sure?");
    // A second press of an action on the closing alert is no second choice.
    alert.choose(true);
    QCOMPARE(chosen.count(), 0);
}

QTEST_GUILESS_MAIN(tst_AlertState)
#include "tst_AlertState.moc"
