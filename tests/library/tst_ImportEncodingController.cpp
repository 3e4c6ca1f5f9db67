#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "library/ImportEncodingController.h"
#include "model/AllEncodings.h"
#include "platform/UserSettings.h"

/** The import encoding chooser's rules: the filter, the checkmark and the stored choice. */
class tst_ImportEncodingController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<UserSettings> m_settings;

    /** A loaded chooser on this test's settings, its list watched by QAbstractItemModelTester. */
    std::unique_ptr<ImportEncodingController> loadedChooser(const QLocale &locale = QLocale::c())
    {
        auto chooser = std::make_unique<ImportEncodingController>(m_settings.get(), locale);
        new QAbstractItemModelTester(
            chooser->searchedArray(), QAbstractItemModelTester::FailureReportingMode::QtTest, chooser.get());
        chooser->viewDidLoad();
        return chooser;
    }

    static QStringList titles(EncodingListModel *list)
    {
        QStringList shown;
        for (int row = 0; row < list->rowCount(); ++row)
            shown << list->index(row).data(EncodingListModel::TitleRole).toString();
        return shown;
    }

    /** The titles of the rows with a checkmark, from the list's own data. */
    static QStringList checkedTitles(EncodingListModel *list)
    {
        QStringList checked;
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row).data(EncodingListModel::CheckmarkRole).toBool())
                checked << list->index(row).data(EncodingListModel::TitleRole).toString();
        }
        return checked;
    }

    int rowOf(ImportEncodingController &chooser, const QString &title)
    {
        return int(titles(chooser.searchedArray()).indexOf(title));
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QFile::remove(m_dir.filePath(QStringLiteral("settings.ini")));
        m_settings = std::make_unique<UserSettings>(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void firstUseListsAutomaticAndTheCatalogueWithAutomaticChecked()
    {
        ImportEncodingController chooser(m_settings.get());
        QCOMPARE(chooser.searchedArray()->rowCount(), 0); // empty until the view loads

        chooser.viewDidLoad();
        EncodingListModel *list = chooser.searchedArray();
        QCOMPARE(list->rowCount(), 148);
        QCOMPARE(chooser.checkedRow(), 0);
        QCOMPARE(checkedTitles(list), QStringList{"Automatic (recommended)"});
        const QModelIndex automatic = list->index(0);
        QCOMPARE(automatic.data(EncodingListModel::DetailRole).toString(), QStringLiteral("Finds each file's encoding"));
        QCOMPARE(automatic.data(EncodingListModel::PositionRole).toInt(), EncodingListModel::kAutomatic);
        const QModelIndex first = list->index(1);
        QCOMPARE(first.data(EncodingListModel::TitleRole).toString(), QStringLiteral("UTF-8"));
        QCOMPARE(first.data(EncodingListModel::DetailRole).toString(), QStringLiteral("Unicode, the usual choice"));
        QCOMPARE(first.data(EncodingListModel::PositionRole).toInt(), 0);
        QCOMPARE(list->index(147).data(EncodingListModel::TitleRole).toString(), QStringLiteral("UTF-7 for IMAP"));
        QCOMPARE(list->index(147).data(EncodingListModel::DetailRole).toString(),
            QStringLiteral("Unicode, for mail folder names"));
        QCOMPARE(list->roleNames().value(EncodingListModel::CheckmarkRole), QByteArray("checkmark"));
    }

    void filter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("titles"); // empty with a count: only the count is compared
        QTest::addColumn<int>("count");

        const QLocale c = QLocale::c();
        const QStringList cyrillic{"Windows-1251", "Mac OS Cyrillic", "ISO-8859-5", "IBM855", "Windows-1251"};
        QTest::newRow("lower case") << "koi8" << c << QStringList{"KOI8-R", "KOI8-U"} << 2;
        QTest::newRow("upper case") << "KOI8" << c << QStringList{"KOI8-R", "KOI8-U"} << 2;
        QTest::newRow("title or detail") << "cyrillic" << c << cyrillic << 5;
        QTest::newRow("part of a word") << "cyr" << c << cyrillic << 5;
        QTest::newRow("detail only") << "e-mail" << c
                                     << QStringList{"ISO-2022-JP", "ISO-2022-JP", "ISO-2022-JP-2", "ISO-2022-JP-1",
                                                    "ISO-2022-JP-3", "ISO-2022-CN", "ISO-2022-CN-EXT", "ISO-2022-KR",
                                                    "HZ-GB-2312", "UTF-7"}
                                     << 10;
        QTest::newRow("catalogue order") << "utf-16" << c << QStringList{"UTF-16", "UTF-16", "UTF-16BE", "UTF-16LE"} << 4;
        // The automatic row's title and detail have spaces too.
        QTest::newRow("a space is a query") << " " << c << QStringList{} << 127;
        QTest::newRow("nothing matches") << "zzz" << c << QStringList{} << 0;
        QTest::newRow("empty: everything") << "" << c << QStringList{} << 148;
        QTest::newRow("automatic by its title") << "AUTO" << c << QStringList{"Automatic (recommended)"} << 1;
        QTest::newRow("automatic by its detail") << "each file" << c << QStringList{"Automatic (recommended)"} << 1;
        // Both sides are lower-cased by the user's rules: Turkish makes "I" a dotless "ı" in each.
        QTest::newRow("Turkish rules on both sides")
            << "KOI8" << QLocale(QLocale::Turkish, QLocale::Turkey) << QStringList{"KOI8-R", "KOI8-U"} << 2;
    }

    void filter()
    {
        QFETCH(QString, query);
        QFETCH(QLocale, locale);
        QFETCH(QStringList, titles);
        QFETCH(int, count);
        auto chooser = loadedChooser(locale);
        QSignalSpy changed(chooser.get(), &ImportEncodingController::searchTextChanged);
        chooser->setSearchText(query);
        QCOMPARE(changed.size(), query.isEmpty() ? 0 : 1);
        chooser->setSearchText(query);
        QCOMPARE(changed.size(), query.isEmpty() ? 0 : 1); // no change, no signal

        QCOMPARE(chooser->searchedArray()->rowCount(), count);
        QCOMPARE(chooser->searchedArray()->property("count").toInt(), count);
        if (!titles.isEmpty())
            QCOMPARE(this->titles(chooser->searchedArray()), titles);
    }

    void searchTextBeforeTheViewLoadsAppliesWhenItLoads()
    {
        ImportEncodingController chooser(m_settings.get(), QLocale::c());
        chooser.setSearchText(QStringLiteral("koi8"));
        QCOMPARE(chooser.searchedArray()->rowCount(), 0);
        chooser.viewDidLoad();
        QCOMPARE(titles(chooser.searchedArray()), (QStringList{"KOI8-R", "KOI8-U"}));
    }

    void checkmarkHidesWithItsEntryAndReturns()
    {
        m_settings->setEncodingKey(8); // Windows-1251: a position chosen before the automatic choice existed
        auto chooser = loadedChooser();
        QSignalSpy moved(chooser.get(), &ImportEncodingController::checkedRowChanged);
        QCOMPARE(chooser->checkedRow(), 9);

        chooser->setSearchText(QStringLiteral("koi8"));
        QCOMPARE(chooser->checkedRow(), -1);
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList());
        chooser->setSearchText(QStringLiteral("cyr"));
        QCOMPARE(chooser->checkedRow(), 0);
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"Windows-1251"});
        chooser->setSearchText(QString());
        QCOMPARE(chooser->checkedRow(), 9);
        QCOMPARE(moved.size(), 3);
    }

    void tappingAFilteredRowStoresItsCataloguePosition()
    {
        auto chooser = loadedChooser();
        chooser->setSearchText(QStringLiteral("koi8"));
        QSignalSpy dataChanged(chooser->searchedArray(), &QAbstractItemModel::dataChanged);

        chooser->didSelectRow(1); // KOI8-U, the second row shown
        QCOMPARE(m_settings->encodingKey(), 140);
        QCOMPARE(m_settings->encodingAutomatic(), false);
        QCOMPARE(chooser->checkedRow(), 1);
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"KOI8-U"});
        QCOMPARE(dataChanged.size(), 1); // the old checkmark row is not shown
        QCOMPARE(dataChanged.first().at(2).value<QList<int>>(), QList<int>{EncodingListModel::CheckmarkRole});

        chooser->didSelectRow(0);
        QCOMPARE(m_settings->encodingKey(), 134);
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"KOI8-R"});
        QCOMPARE(dataChanged.size(), 3); // one row loses the checkmark, one gains it

        chooser->didSelectRow(2); // no such row
        chooser->didSelectRow(-1);
        QCOMPARE(m_settings->encodingKey(), 134);
        QCOMPARE(chooser->checkedRow(), 0);
    }

    void equalEntriesStoreTheFirstPosition_data()
    {
        QTest::addColumn<int>("tapped"); // a catalogue position
        QTest::addColumn<int>("stored"); // the first equal entry's, which carries the checkmark while both are shown
        QTest::newRow("UTF-16 listed again") << 14 << 7;
        QTest::newRow("Big5 listed again") << 96 << 22;
    }

    void equalEntriesStoreTheFirstPosition()
    {
        QFETCH(int, tapped);
        QFETCH(int, stored);
        auto chooser = loadedChooser();
        EncodingListModel *list = chooser->searchedArray();
        chooser->didSelectRow(int(list->positions().indexOf(tapped)));
        QCOMPARE(m_settings->encodingKey(), stored);
        QCOMPARE(list->positions().value(chooser->checkedRow()), stored);
    }

    void theFirstEqualEntryShownCarriesTheCheckmark()
    {
        m_settings->setEncodingKey(7); // UTF-16, equal to its second listing
        auto chooser = loadedChooser();
        chooser->setSearchText(QStringLiteral("further up")); // the second listings only
        EncodingListModel *list = chooser->searchedArray();
        QCOMPARE(list->positions().first(), 14);
        QCOMPARE(chooser->checkedRow(), 0);
        QCOMPARE(checkedTitles(list), QStringList{"UTF-16"});
    }

    void aChoiceStoredElsewhereMovesTheCheckmark()
    {
        auto chooser = loadedChooser();
        QSignalSpy moved(chooser.get(), &ImportEncodingController::checkedRowChanged);
        m_settings->setEncodingKey(62);
        m_settings->setEncodingAutomatic(false);
        QCOMPARE(chooser->checkedRow(), 63);
        QCOMPARE(moved.size(), 1);
        m_settings->setEncodingAutomatic(true);
        QCOMPARE(chooser->checkedRow(), 0);
        QCOMPARE(moved.size(), 2);
    }

    void choosingAutomaticAndACatalogueRowTurnsItOnAndOff()
    {
        auto chooser = loadedChooser();
        QSignalSpy moved(chooser.get(), &ImportEncodingController::checkedRowChanged);
        chooser->didSelectRow(rowOf(*chooser, QStringLiteral("Windows-1251")));
        QCOMPARE(m_settings->encodingAutomatic(), false);
        QCOMPARE(m_settings->encodingKey(), 8);
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"Windows-1251"});

        chooser->didSelectRow(0);
        QCOMPARE(m_settings->encodingAutomatic(), true);
        QCOMPARE(m_settings->encodingKey(), 8); // the position stays for a later choice
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"Automatic (recommended)"});
        QCOMPARE(moved.size(), 2);

        // Filtered: the automatic row is the first of those it matches, and keeps the checkmark.
        chooser->setSearchText(QStringLiteral("a"));
        QCOMPARE(titles(chooser->searchedArray()).first(), QStringLiteral("Automatic (recommended)"));
        QCOMPARE(chooser->checkedRow(), 0);
        chooser->setSearchText(QStringLiteral("koi8"));
        QCOMPARE(chooser->checkedRow(), -1);

        // After a restart the choice reads the same.
        UserSettings again(m_dir.filePath(QStringLiteral("settings.ini")));
        QCOMPARE(again.encodingAutomatic(), true);
    }

    void aStoredPositionOutsideTheCatalogueChecksTheFirstEntry_data()
    {
        QTest::addColumn<qlonglong>("stored");
        QTest::newRow("past the end") << qlonglong(147);
        QTest::newRow("negative") << qlonglong(-1);
        QTest::newRow("huge") << (qlonglong(1) << 32) + 8;
    }

    void aStoredPositionOutsideTheCatalogueChecksTheFirstEntry()
    {
        QFETCH(qlonglong, stored);
        m_settings->setEncodingKey(stored);
        auto chooser = loadedChooser();
        QCOMPARE(checkedTitles(chooser->searchedArray()), QStringList{"UTF-8"});
    }
};

QTEST_GUILESS_MAIN(tst_ImportEncodingController)
#include "tst_ImportEncodingController.moc"
