// The rows of a subtitle list: what each row shows, and how the model reports changes to its views.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "model/SubtitleDescription.h"
#include "ui/SubtitleRowModel.h"

// Lets `SubtitleDescription` travel in a `QVariant`, which QTest data columns and `QFETCH` need.
Q_DECLARE_METATYPE(SubtitleDescription)

namespace {
// Builds a description whose file identifier is the name plus ".srt", with a fixed download count
// of 12; hearing impaired defaults to "0".
SubtitleDescription description(const QString &name, const QString &language, const QString &year = {},
                                   const QString &hearingImpaired = QStringLiteral("0"))
{
    SubtitleDescription d;
    d.movieName = name;
    d.setLanguage(language);
    d.IDSubtitleFile = name + QStringLiteral(".srt");
    d.movieYear = year;
    d.downloadsCount = QStringLiteral("12");
    d.subHearingImpaired = hearingImpaired;
    return d;
}

// Rows with English descriptions and no poster; equal names give equal rows, which the tests of
// the model's row matching rely on.
QList<SubtitleRowModel::Row> rowsOf(const QStringList &names)
{
    QList<SubtitleRowModel::Row> rows;
    for (const QString &name : names)
        rows.append({description(name, QStringLiteral("eng")), QUrl()});
    return rows;
}

// The title of each row in order, read through `TitleRole` as a view reads it.
QStringList titles(const SubtitleRowModel &model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row).data(SubtitleRowModel::TitleRole).toString());
    return shown;
}
} // namespace

class tst_SubtitleRowModel : public QObject
{
    Q_OBJECT

private slots:
    void aRowShowsItsDescription_data();
    void aRowShowsItsDescription();
    void rolesHaveTheNamesTheCellReads();
    void settingTheSameRowsChangesNothing();
    void rowsAddedAtTheEndAreInserted();
    void rowsBackAmongTheShownOnesAreInsertedWhereTheyStand();
    void otherRowsResetTheModel();
    void aPosterArrivesForOneRow();
    void removingARowTakesThatRowAway();
};

void tst_SubtitleRowModel::aRowShowsItsDescription_data()
{
    QTest::addColumn<SubtitleDescription>("description");
    QTest::addColumn<QUrl>("poster");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("flagImage");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("hearingImpaired");

    const QUrl poster(QStringLiteral("http://127.0.0.1:8765/posters/tt9100001.png"));
    // The expected detail puts the year and the download count on two lines, read here through
    // `DetailRole`.
    QTest::newRow("a flag keeps the title; the detail's \\r is a line break")
        << description(QStringLiteral("Harbour"), QStringLiteral("eng"), QStringLiteral("2020")) << poster
        << "Harbour" << "United_Kingdom.png" << "Year: 2020  \nDownloads: 12" << false;
    // Czech has no flag picture here, so the flag is empty and the language's English name is
    // appended to the title instead.
    QTest::newRow("no flag: the English name after the title")
        << description(QStringLiteral("Harbour"), QStringLiteral("cze"), QStringLiteral("2020")) << QUrl()
        << "Harbour (Czech)" << "" << "Year: 2020  \nDownloads: 12" << false;
    QTest::newRow("hearing impaired")
        << description(QStringLiteral("Harbour"), QStringLiteral("ger"), QStringLiteral("2020"), QStringLiteral("1"))
        << QUrl() << "Harbour" << "Germany.png" << "Year: 2020  \nDownloads: 12" << true;
    // Language "srt" gives the folder marker as the flag, and a description with no year gives an
    // empty detail.
    QTest::newRow("an imported file: its folder marker and no details")
        << description(QStringLiteral("Film Night.srt"), QStringLiteral("srt")) << QUrl() << "Film Night.srt"
        << "folder-flag.png" << "" << false;
    // An empty hearing-impaired field reads as false, the same as "0".
    QTest::newRow("a right-to-left title stays as it is")
        << description(QStringLiteral("רכבת לילה"), QStringLiteral("heb"), QStringLiteral("2021"), QString()) << poster
        << "רכבת לילה" << "Israel.png" << "Year: 2021  \nDownloads: 12" << false;
}

void tst_SubtitleRowModel::aRowShowsItsDescription()
{
    QFETCH(SubtitleDescription, description);
    QFETCH(QUrl, poster);
    SubtitleRowModel model;
    // The tester checks every signal and index the model produces and reports faults as QtTest
    // failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.setRows({{description, poster}});
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    QTEST(row.data(SubtitleRowModel::TitleRole).toString(), "title");
    QTEST(row.data(Qt::DisplayRole).toString(), "title");
    QTEST(row.data(SubtitleRowModel::FlagImageRole).toString(), "flagImage");
    QTEST(row.data(SubtitleRowModel::DetailRole).toString(), "detail");
    QTEST(row.data(SubtitleRowModel::HearingImpairedRole).toBool(), "hearingImpaired");
    QCOMPARE(row.data(SubtitleRowModel::PosterRole).toUrl(), poster);
    QCOMPARE(model.descriptionAt(0), description);
    // A row past the end gives no description rather than a default one.
    QCOMPARE(model.descriptionAt(1), std::nullopt);
}

void tst_SubtitleRowModel::rolesHaveTheNamesTheCellReads()
{
    const QHash<int, QByteArray> names = SubtitleRowModel().roleNames();
    QCOMPARE(names.value(SubtitleRowModel::TitleRole), "title");
    QCOMPARE(names.value(SubtitleRowModel::FlagImageRole), "flagImage");
    QCOMPARE(names.value(SubtitleRowModel::DetailRole), "detail");
    QCOMPARE(names.value(SubtitleRowModel::HearingImpairedRole), "hearingImpaired");
    QCOMPARE(names.value(SubtitleRowModel::PosterRole), "poster");
}

void tst_SubtitleRowModel::settingTheSameRowsChangesNothing()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B")}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy count(&model, &SubtitleRowModel::countChanged);

    // Rows equal to the shown ones emit no reset, no insertion and no count change.
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(count.size(), 0);
}

void tst_SubtitleRowModel::rowsAddedAtTheEndAreInserted()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B")}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy count(&model, &SubtitleRowModel::countChanged);

    // The argument at index 1 is the first row inserted and at index 2 the last: rows 2 to 3, C
    // and D, in a single signal.
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    QCOMPARE(count.size(), 1);
    QCOMPARE(model.count(), 4);
    QCOMPARE(titles(model), QStringList({"A", "B", "C", "D"}));
}

void tst_SubtitleRowModel::rowsBackAmongTheShownOnesAreInsertedWhereTheyStand()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The old rows B, D, D reappear in order among the new ones, so only the rows around them are
    // inserted, not the whole list reset.
    model.setRows(rowsOf({QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("D")}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // Rows deleted and brought back: before the first, between two, and two at the end.
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                          QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")}));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(titles(model), QStringList({"A", "B", "C", "D", "D", "E", "F"}));
    QList<QPair<int, int>> ranges;
    for (const QList<QVariant> &signal : std::as_const(inserted))
        ranges.append({signal.at(1).toInt(), signal.at(2).toInt()});
    // Ranges are given in final positions, front to back: A at 0, then C at 2 between B and the
    // two Ds, then E and F at 5 and 6.
    QCOMPARE(ranges, (QList<QPair<int, int>>{{0, 0}, {2, 2}, {5, 6}}));
}

void tst_SubtitleRowModel::otherRowsResetTheModel()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B")}));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A row changed in the middle, then fewer rows, then none.
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("C")}));
    QCOMPARE(titles(model), QStringList({"A", "X", "C"}));
    // `setDescriptions` builds rows without posters, so row 0 reads back an empty URL.
    model.setDescriptions({description(QStringLiteral("Z"), QStringLiteral("eng"))});
    QCOMPARE(titles(model), QStringList({"Z"}));
    QCOMPARE(model.index(0).data(SubtitleRowModel::PosterRole).toUrl(), QUrl());
    model.setRows({});
    QCOMPARE(model.count(), 0);
    // Three resets: the changed middle row, the shorter list, and the empty one.
    QCOMPARE(reset.size(), 3);
}

void tst_SubtitleRowModel::aPosterArrivesForOneRow()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(rowsOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QUrl poster(QStringLiteral("https://example.org/poster.jpg"));

    // One `dataChanged` covering only row 1, naming only `PosterRole`, so views refresh the poster
    // alone.
    model.setPoster(1, poster);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1));
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{SubtitleRowModel::PosterRole});
    QCOMPARE(model.index(1).data(SubtitleRowModel::PosterRole).toUrl(), poster);
    QCOMPARE(model.index(0).data(SubtitleRowModel::PosterRole).toUrl(), QUrl());

    // An unchanged poster and indexes out of range, at 3 or -1, emit nothing and change nothing.
    model.setPoster(1, poster); // the same poster again
    model.setPoster(3, poster); // no such row
    model.setPoster(-1, poster);
    QCOMPARE(changed.size(), 1);
}

void tst_SubtitleRowModel::removingARowTakesThatRowAway()
{
    SubtitleRowModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Two rows of the same description: removing the second leaves the first.
    QList<SubtitleRowModel::Row> rows = rowsOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
    // The two A rows differ only by poster, so the `rows()` comparison below shows that row 2 went
    // rather than row 0.
    rows[2].poster = QUrl(QStringLiteral("https://example.org/second.jpg"));
    model.setRows(rows);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // The argument at index 1 of `rowsRemoved` is the first removed row: 2.
    model.removeRowAt(2);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.at(0).at(1).toInt(), 2);
    QCOMPARE(titles(model), QStringList({"A", "B"}));
    QCOMPARE(model.rows(), rowsOf({QStringLiteral("A"), QStringLiteral("B")}));

    // Removing at an index out of range emits nothing.
    model.removeRowAt(2);
    model.removeRowAt(-1);
    QCOMPARE(removed.size(), 1);
}

QTEST_GUILESS_MAIN(tst_SubtitleRowModel)
#include "tst_SubtitleRowModel.moc"
