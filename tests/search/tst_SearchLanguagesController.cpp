/*
 * Tests SearchLanguagesController, a list model over the shared LanguageCatalogue whose rows carry
 * each language's code, title, flag image and a selected switch, and which keeps a
 * chosen-languages list in UserSettings. Each case gets a fresh settings file in a temporary
 * directory and clears every catalogue flag first, because the flags live on the shared catalogue
 * and outlast any one controller. Controllers are built through makeController, which passes the
 * test's UserSettings, the shared catalogue and a device-preferred language list. Writes are
 * checked through storedInAFreshReader, a second UserSettings on the same file.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "model/LanguageCatalogue.h"
#include "platform/UserSettings.h"
#include "search/SearchLanguagesController.h"
#include "support/LogCapture.h"

using namespace Qt::StringLiterals;

namespace {
using Role = SearchLanguagesController::Role;

/** A stored chosen-languages list, or none ever saved. */
using Stored = std::optional<QStringList>;
/** One touch of a switch: the language's code and the switch's new state. */
using Touch = std::pair<QString, bool>;
} // namespace

// Registering these aliases lets the data-table columns and QFETCH carry an optional stored list
// and a list of switch touches.
Q_DECLARE_METATYPE(Stored)
Q_DECLARE_METATYPE(QList<Touch>)

class tst_SearchLanguagesController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rowsAreTheCatalogueWithFlagsAndTitles();
    void creationMarksTheStoredOrDefaultLanguagesAndWritesNothing_data();
    void creationMarksTheStoredOrDefaultLanguagesAndWritesNothing();
    void switchesEditTheListAndWriteItThrough_data();
    void switchesEditTheListAndWriteItThrough();
    void everyLanguageOffStoresAnEmptyListThatTheNextScreenKeeps();
    void switchesAreSharedByEveryScreenAndReportTheirRow();
    void twoOpenScreensEditOneLiveList();

private:
    int rowOf(const QString &code) const;
    // Defaults to an English device, so with nothing stored the starting list is {"eng"}, as the
    // "appended after the device default" row relies on.
    std::unique_ptr<SearchLanguagesController> makeController(const QStringList &preferred = {u"en"_s});
    // A separate reader on the same file, so each check depends on what m_settings has written
    // there.
    Stored storedInAFreshReader() const { return UserSettings(m_settingsFile).userLanguages(); }

    // Replaced in every init, so no case sees a list stored by another.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_settingsFile;
    std::unique_ptr<UserSettings> m_settings;
};

void tst_SearchLanguagesController::init()
{
    // The flags belong to the one shared catalogue: every case starts with all of them off.
    for (Language &language : LanguageCatalogue::sharedInstance().languages())
        language.selected = false;
    // A new directory and a new UserSettings per case start each test with no stored list, which
    // the "nothing saved" rows rely on.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settingsFile = m_dir->filePath(u"settings.ini"_s);
    m_settings = std::make_unique<UserSettings>(m_settingsFile);
}

// Linear scan over the catalogue rows; returns -1 when the code has no row, which
// switchesEditTheListAndWriteItThrough checks before using the row.
int tst_SearchLanguagesController::rowOf(const QString &code) const
{
    const QList<Language> &languages = LanguageCatalogue::sharedInstance().languages();
    for (int row = 0; row < languages.size(); ++row) {
        if (languages.at(row).languageCode == code)
            return row;
    }
    return -1;
}

std::unique_ptr<SearchLanguagesController>
tst_SearchLanguagesController::makeController(const QStringList &preferred)
{
    return std::make_unique<SearchLanguagesController>(*m_settings, LanguageCatalogue::sharedInstance(), preferred);
}

// QAbstractItemModelTester checks the model's internal consistency for as long as it lives,
// alongside the explicit row and role checks.
void tst_SearchLanguagesController::rowsAreTheCatalogueWithFlagsAndTitles()
{
    auto controller = makeController();
    QAbstractItemModelTester tester(controller.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(controller->rowCount(), 30);
    const auto row = [&](int r, Role role) { return controller->data(controller->index(r), role); };
    QCOMPARE(row(0, Role::LanguageCodeRole).toString(), u"eng"_s);
    QCOMPARE(row(0, Role::LanguageTitleRole).toString(), u"English"_s);
    QCOMPARE(row(0, Role::LanguageImageRole).toString(), u"United_Kingdom.png"_s);
    QCOMPARE(row(5, Role::LanguageTitleRole).toString(), u"漢語"_s);
    QCOMPARE(row(5, Role::LanguageImageRole).toString(), u"China.png"_s);
    QCOMPARE(row(15, Role::LanguageImageRole).toString(), u"punjabi.png"_s);
    QCOMPARE(row(29, Role::LanguageCodeRole).toString(), u"vie"_s);
    QCOMPARE(row(29, Role::LanguageTitleRole).toString(), u"Tiếng Việt"_s);

    // Touching a row selects nothing; only the switch acts.
    QVERIFY(!(controller->flags(controller->index(0)) & Qt::ItemIsSelectable));
    // These names are the strings a QML delegate binds to.
    const QHash<int, QByteArray> roles = controller->roleNames();
    QCOMPARE(roles.value(Role::SelectedRole), "selected");
    QCOMPARE(roles.value(Role::LanguageImageRole), "languageImage");
}

// Each row gives the stored list (or none), the device's preferred languages, the list the
// controller should report and the codes whose rows should be on.
void tst_SearchLanguagesController::creationMarksTheStoredOrDefaultLanguagesAndWritesNothing_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QStringList>("expectedList");
    QTest::addColumn<QStringList>("expectedOn");

    // With nothing stored, the device code "fr" becomes the catalogue code "fre"; the next row
    // shows an unmatched "xx" falling back to "eng".
    QTest::newRow("nothing saved, French device") << Stored() << QStringList{u"fr"_s} << QStringList{u"fre"_s}
                                                  << QStringList{u"fre"_s};
    QTest::newRow("nothing saved, unknown device language")
        << Stored() << QStringList{u"xx"_s} << QStringList{u"eng"_s} << QStringList{u"eng"_s};
    QTest::newRow("saved list wins over the device")
        << Stored(QStringList{u"ger"_s, u"jpn"_s}) << QStringList{u"fr"_s} << QStringList{u"ger"_s, u"jpn"_s}
        << QStringList{u"ger"_s, u"jpn"_s};
    // "cze" stays in the list but has no row, so only "heb" is switched on.
    QTest::newRow("a code outside the catalogue stays, without a row")
        << Stored(QStringList{u"cze"_s, u"heb"_s}) << QStringList{u"en"_s} << QStringList{u"cze"_s, u"heb"_s}
        << QStringList{u"heb"_s};
    QTest::newRow("saved empty list: nothing on") << Stored(QStringList{}) << QStringList{u"fr"_s} << QStringList{}
                                                  << QStringList{};
}

void tst_SearchLanguagesController::creationMarksTheStoredOrDefaultLanguagesAndWritesNothing()
{
    QFETCH(Stored, stored);
    QFETCH(QStringList, preferred);
    QFETCH(QStringList, expectedList);
    QFETCH(QStringList, expectedOn);
    // Only a present value is written; a Stored() row leaves the file with no list at all.
    if (stored)
        m_settings->setUserLanguages(*stored);

    auto controller = makeController(preferred);

    QCOMPARE(controller->userLanguages(), expectedList);
    QStringList on;
    for (int row = 0; row < controller->rowCount(); ++row) {
        const QModelIndex index = controller->index(row);
        if (controller->data(index, Role::SelectedRole).toBool())
            on.append(controller->data(index, Role::LanguageCodeRole).toString());
    }
    // Both sides are sorted, so the comparison ignores whether rows are visited in list order.
    on.sort();
    expectedOn.sort();
    QCOMPARE(on, expectedOn);
    // Comparing with the input shows creation only reads: with no stored list the file still holds
    // none afterwards, although the controller reports a default.
    QCOMPARE(storedInAFreshReader(), stored); // the default is not written back
}

// Each row: a starting stored list, a sequence of touches, and the final list expected in both
// controller and file.
void tst_SearchLanguagesController::switchesEditTheListAndWriteItThrough_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QList<Touch>>("touches");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("codes in the order switched on")
        << Stored(QStringList{}) << QList<Touch>{{u"ger"_s, true}, {u"eng"_s, true}}
        << QStringList{u"ger"_s, u"eng"_s};
    QTest::newRow("appended after the device default")
        << Stored() << QList<Touch>{{u"tha"_s, true}} << QStringList{u"eng"_s, u"tha"_s};
    // Trace: ger off leaves {eng}; ger on appends it, giving {eng, ger}.
    QTest::newRow("off, then on again: moves to the end")
        << Stored(QStringList{u"ger"_s, u"eng"_s}) << QList<Touch>{{u"ger"_s, false}, {u"ger"_s, true}}
        << QStringList{u"eng"_s, u"ger"_s};
    // One off touch removes every duplicate of the code.
    QTest::newRow("off removes every occurrence")
        << Stored(QStringList{u"eng"_s, u"ger"_s, u"eng"_s}) << QList<Touch>{{u"eng"_s, false}}
        << QStringList{u"ger"_s};
    // Trace: fre on gives {cze, ger, upl, fre}; ger off gives {cze, upl, fre}; codes without a row
    // survive both edits.
    QTest::newRow("codes outside the catalogue are kept")
        << Stored(QStringList{u"cze"_s, u"ger"_s, u"upl"_s})
        << QList<Touch>{{u"fre"_s, true}, {u"ger"_s, false}}
        << QStringList{u"cze"_s, u"upl"_s, u"fre"_s};
    // zht and chi are distinct rows, so turning zht off leaves chi alone.
    QTest::newRow("both Chinese rows are separate codes")
        << Stored(QStringList{}) << QList<Touch>{{u"zht"_s, true}, {u"chi"_s, true}, {u"zht"_s, false}}
        << QStringList{u"chi"_s};
}

void tst_SearchLanguagesController::switchesEditTheListAndWriteItThrough()
{
    QFETCH(Stored, stored);
    QFETCH(QList<Touch>, touches);
    QFETCH(QStringList, expected);
    if (stored)
        m_settings->setUserLanguages(*stored);
    auto controller = makeController();
    QSignalSpy listChanged(controller.get(), &SearchLanguagesController::userLanguagesChanged);

    // Gathers log lines during the touches; the last check expects the first captured line to name
    // the first touch's new state.
    LogCapture log;
    for (const auto &[code, on] : touches) {
        const int row = rowOf(code);
        QVERIFY(row >= 0);
        // switchChanged takes a row number, so each code is mapped to its catalogue row first.
        controller->switchChanged(row, on);
        QCOMPARE(controller->data(controller->index(row), Role::SelectedRole).toBool(), on);
        // Written through at once: another reader of the settings file sees each change.
        QCOMPARE(storedInAFreshReader(), Stored(controller->userLanguages()));
    }

    QCOMPARE(controller->userLanguages(), expected);
    QCOMPARE(storedInAFreshReader(), Stored(expected));
    // Exactly one userLanguagesChanged per touch; every touch in the table changes the list.
    QCOMPARE(listChanged.size(), touches.size());
    QCOMPARE(log.lines.first(), touches.first().second ? u"The switch is ON"_s : u"The switch is OFF"_s);
}

void tst_SearchLanguagesController::everyLanguageOffStoresAnEmptyListThatTheNextScreenKeeps()
{
    // The inner scope destroys this controller before the next is made, so the next one sees only
    // what reached the file.
    m_settings->setUserLanguages({u"ger"_s, u"fre"_s});
    {
        auto controller = makeController({u"en"_s});
        // The model's own switch path, as a view writing the role would use it.
        QVERIFY(controller->setData(controller->index(rowOf(u"ger"_s)), false, Role::SelectedRole));
        QVERIFY(controller->setData(controller->index(rowOf(u"fre"_s)), false, Role::SelectedRole));
        // setData accepts only SelectedRole; a write to another role returns false.
        QVERIFY(!controller->setData(controller->index(rowOf(u"eng"_s)), true, Role::LanguageTitleRole));
    }
    // An empty list is stored, not an absent one, which is why the next controller does not fall
    // back to the English default.
    QCOMPARE(storedInAFreshReader(), Stored(QStringList{}));

    auto next = makeController({u"en"_s});
    QCOMPARE(next->userLanguages(), QStringList{});
    // The row number in the failure message names the switch that stayed on.
    for (int row = 0; row < next->rowCount(); ++row)
        QVERIFY2(!next->data(next->index(row), Role::SelectedRole).toBool(), qPrintable(QString::number(row)));
}

// The selected flags live in the shared catalogue: a switch on one controller is seen by another
// and by the catalogue itself, and the change is reported for that row and role only.
void tst_SearchLanguagesController::switchesAreSharedByEveryScreenAndReportTheirRow()
{
    m_settings->setUserLanguages({});
    auto first = makeController();
    auto second = makeController();
    QAbstractItemModelTester tester(first.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(first.get(), &QAbstractItemModel::dataChanged);

    const int korean = rowOf(u"kor"_s);
    first->switchChanged(korean, true);
    QCOMPARE(changed.size(), 1);
    // Argument 0 of dataChanged is topLeft and argument 2 its list of roles.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), korean);
    QCOMPARE(changed.first().at(2).value<QList<int>>(), QList<int>{Role::SelectedRole});
    QVERIFY(second->data(second->index(korean), Role::SelectedRole).toBool());
    QVERIFY(LanguageCatalogue::sharedInstance().getLanguageWithCode(u"kor"_s)->selected);

    // A later screen shows the same switches, whatever list it reads.
    m_settings->setUserLanguages({u"kor"_s});
    // Made after the shared flag is already on; the check shows its row agrees with both the flag
    // and the list it reads.
    auto third = makeController();
    QVERIFY(third->data(third->index(korean), Role::SelectedRole).toBool());
    QCOMPARE(third->userLanguages(), QStringList{u"kor"_s});
}

void tst_SearchLanguagesController::twoOpenScreensEditOneLiveList()
{
    // Two screens open at once (one in each tab): neither overwrites what the other chose.
    m_settings->setUserLanguages({u"eng"_s});
    auto first = makeController();
    auto second = makeController();
    // Spies on the first controller only, to see that it hears of edits made through the second.
    QSignalSpy firstRows(first.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy firstList(first.get(), &SearchLanguagesController::userLanguagesChanged);
    const int french = rowOf(u"fre"_s);
    const int spanish = rowOf(u"spa"_s);

    first->switchChanged(french, true);
    second->switchChanged(spanish, true);
    const QStringList both{u"eng"_s, u"fre"_s, u"spa"_s};
    // Both edits reach the file in the order made, so the second edit built on the first instead
    // of starting again from {eng}.
    QCOMPARE(storedInAFreshReader(), Stored(both));
    QCOMPARE(first->userLanguages(), both);
    QCOMPARE(second->userLanguages(), both);
    // At least two: one for its own French edit and at least one for the Spanish edit made through
    // the second controller.
    QVERIFY(firstList.size() >= 2);
    QVERIFY(!firstRows.isEmpty()); // the first screen's switches were told of the Spanish one

    // Off on one screen: off in the list and on the other screen's switch.
    second->switchChanged(french, false);
    QCOMPARE(storedInAFreshReader(), Stored(QStringList{u"eng"_s, u"spa"_s}));
    QCOMPARE(first->userLanguages(), (QStringList{u"eng"_s, u"spa"_s}));
    // French turned off through the second controller reads as off through the first.
    QVERIFY(!first->data(first->index(french), Role::SelectedRole).toBool());

    // On again on the first screen although its switch had been seen on: listed once.
    first->switchChanged(spanish, true);
    // Spanish is already listed, so switching it on again leaves {eng, spa} with no second "spa".
    QCOMPARE(storedInAFreshReader(), Stored(QStringList{u"eng"_s, u"spa"_s}));
}

// Runs the cases under a QCoreApplication; no GUI application object is created.
QTEST_GUILESS_MAIN(tst_SearchLanguagesController)
#include "tst_SearchLanguagesController.moc"
