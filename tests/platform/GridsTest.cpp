#include "FormLoader.h"
#include "Forms.h"
#include "Grids.h"

#include "Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TGridForm : public TForm
{
public:
    TStringGrid *StringGrid1 = nullptr;
    TEdit *Edit1 = nullptr;

    // Adds a page of 50 rows each time it is asked, three pages at most.
    int Asked = 0;
    void StringGrid1MoreRows(TObject *)
    {
        ++Asked;
        const int first = StringGrid1->RowCount();
        StringGrid1->SetRowCount(first + 50);
        for (int row = first; row < first + 50; ++row)
            StringGrid1->SetCell(0, row, std::to_string(row));
        StringGrid1->SetMoreRows(Asked < 3);
    }

    TGridForm() : TForm(nullptr)
    {
        TFormLoader::Load(*this, "TEST", "TGridForm",
                          "object Test: TGridForm\n"
                          "  Width = 300\n"
                          "  Height = 200\n"
                          "  object StringGrid1: TStringGrid\n"
                          "    Width = 280\n"
                          "    Height = 120\n"
                          "    ColCount = 2\n"
                          "    RowCount = 1\n"
                          "    TabOrder = 0\n"
                          "    OnMoreRows = StringGrid1MoreRows\n"
                          "  end\n"
                          "  object Edit1: TEdit\n"
                          "    Top = 130\n"
                          "    TabOrder = 1\n"
                          "  end\n"
                          "end\n",
                          {Field("StringGrid1", StringGrid1), Field("Edit1", Edit1),
                           Handler("StringGrid1MoreRows", &TGridForm::StringGrid1MoreRows)});
    }
};

TEST(StringGrid, HoldsHeadingsAndCellsAsPlainTextAndSelectsWholeRows)
{
    TGridForm form;
    form.Show();
    TStringGrid &grid = *form.StringGrid1;
    auto &table = *static_cast<QTableView *>(grid.Handle());
    auto heading = [&](int col) { return table.model()->headerData(col, Qt::Horizontal).toString(); };
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 1) << "the headings' row alone";
    grid.SetCell(0, 0, "日期");
    grid.SetRowCount(3);
    grid.SetCell(1, 2, "<b>x</b>");
    EXPECT_EQ(heading(0), "日期");
    EXPECT_EQ(table.model()->rowCount(), 2);
    EXPECT_EQ(table.model()->index(1, 1).data().toString(), "<b>x</b>");
    EXPECT_EQ(grid.Cell(1, 2), "<b>x</b>");
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Row(), 0) << "nothing selected at first";

    // A click selects a row; a double click edits nothing.
    const QRect cell = table.visualRect(table.model()->index(1, 1));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(grid.Row(), 2);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(table.findChild<QLineEdit *>(), nullptr);
    grid.SetRow(1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);

    // Tab leaves the table rather than walking its cells.
    QApplication::setActiveWindow(form.Handle());
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.Edit1->Handle());

    // Filled in one update, and cells kept when the grid grows.
    grid.BeginUpdate();
    grid.SetRowCount(1001);
    for (int row = 1; row <= 1000; ++row)
        grid.SetCell(0, row, std::to_string(row));
    grid.EndUpdate();
    EXPECT_EQ(table.model()->index(999, 0).data().toString(), "1000");
    EXPECT_EQ(grid.Cell(1, 2), "<b>x</b>");
    grid.SetColCount(3);
    EXPECT_EQ(grid.Cell(1, 2), "<b>x</b>");
    EXPECT_EQ(heading(0), "日期");
}

TEST(StringGrid, AsksForMoreRowsWhenItsEndComesIntoSightAndKeepsItsPlace)
{
    TGridForm form;
    form.Show();
    TStringGrid &grid = *form.StringGrid1;
    auto &table = *static_cast<QTableView *>(grid.Handle());
    QScrollBar &bar = *table.verticalScrollBar();

    // A short table whose end is in sight asks at once.
    grid.SetRowCount(3);
    grid.SetMoreRows(true);
    ProcessEventsUntilIdle();
    ASSERT_EQ(form.Asked, 1);
    EXPECT_EQ(grid.RowCount(), 53);
    EXPECT_TRUE(grid.MoreRows());
    EXPECT_EQ(grid.Cell(0, 52), "52");

    // Until the user reaches the end, nothing more is asked for.
    grid.SetRow(10);
    bar.setValue(5);
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.Asked, 1);

    // Scrolling to the end adds a page, and the selection and the place stay.
    bar.setValue(bar.maximum());
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.Asked, 2);
    EXPECT_EQ(grid.RowCount(), 103);
    EXPECT_EQ(grid.Row(), 10);
    EXPECT_GT(bar.value(), 5);
    EXPECT_LT(bar.value(), bar.maximum()) << "the rows added lie below what is in sight";

    // The key to the last row does it too, until the handler says no more follow.
    QApplication::setActiveWindow(form.Handle());
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.Asked, 3);
    EXPECT_FALSE(grid.MoreRows());
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    ProcessEventsUntilIdle();
    EXPECT_EQ(form.Asked, 3);
    EXPECT_EQ(grid.RowCount(), 153);

    // Rows taken from the end keep the selection above them.
    grid.SetRow(20);
    grid.SetRowCount(100);
    EXPECT_EQ(grid.Row(), 20);
}

// The form shown, its grid with that many rows, headings' included.
TStringGrid &shownWithRows(TGridForm &form, int rows)
{
    form.Show();
    form.StringGrid1->SetRowCount(rows);
    return *form.StringGrid1;
}

// Columns fit their widest text at any resolution, rows one line of the
// grid's font; measuring them never asks the program for more rows.
TEST(StringGrid, FitsItsTextWithoutAskingForMoreRows)
{
    TGridForm form;
    TStringGrid &grid = shownWithRows(form, 4);
    auto &table = *static_cast<QTableView *>(grid.Handle());
    grid.SetCell(0, 0, "日期時間");
    grid.SetCell(0, 3, "依兒童及青少年標準（女生 13.5 歲）");
    grid.SetMoreRows(true);
    grid.FitToText();
    EXPECT_EQ(form.Asked, 0);
    EXPECT_GE(table.columnWidth(0), table.fontMetrics().horizontalAdvance("依兒童及青少年標準（女生 13.5 歲）"));
    EXPECT_LE(table.verticalHeader()->defaultSectionSize(), table.fontMetrics().height() * 2);
    EXPECT_TRUE(grid.MoreRows()) << "rows may still follow once measured";
}

// A delegate that counts the cells it is asked to measure.
class TCountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++Measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int Measured = 0;
};

// A table filled a page at a time measures each page's rows alone, never
// all the rows again, so that its last page costs what its first did. A
// longer text widens its column, in a new row or set again in one
// measured; the columns narrow again once the rows are all replaced.
TEST(StringGrid, FitsOnlyTheRowsSetSinceItsLastFit)
{
    TGridForm form;
    TStringGrid &grid = shownWithRows(form, 51);
    auto &table = *static_cast<QTableView *>(grid.Handle());
    auto *counting = new TCountingDelegate(&table);
    table.setItemDelegate(counting);
    const auto fill = [&](int from, int to, const String &text) {
        for (int row = from; row < to; ++row)
            grid.SetCell(0, row, text);
    };
    fill(1, 51, "1");
    grid.FitToText();
    EXPECT_EQ(counting->Measured, 50 * grid.ColCount());
    const int narrow = table.columnWidth(0);
    for (int page = 1; page <= 3; ++page) {
        const int first = grid.RowCount();
        grid.SetRowCount(first + 50);
        fill(first, first + 50, "2");
        counting->Measured = 0;
        grid.FitToText();
        EXPECT_EQ(counting->Measured, 50 * grid.ColCount()) << "page " << page;
    }
    EXPECT_EQ(table.columnWidth(0), narrow);

    const String wide = "依兒童及青少年標準（女生 13.5 歲）";
    const int last = grid.RowCount();
    grid.SetRowCount(last + 1);
    grid.SetCell(0, last, wide);
    grid.FitToText();
    const int widened = table.columnWidth(0);
    EXPECT_GE(widened, table.fontMetrics().horizontalAdvance(QString::fromStdString(wide)));
    grid.SetCell(0, last, "3");
    grid.FitToText();
    EXPECT_EQ(table.columnWidth(0), widened) << "a column does not narrow while its rows stay";
    grid.SetCell(0, 2, wide + wide);
    grid.FitToText();
    EXPECT_GE(table.columnWidth(0), table.fontMetrics().horizontalAdvance(QString::fromStdString(wide + wide)));

    grid.SetRowCount(1);
    grid.SetRowCount(51);
    fill(1, 51, "1");
    grid.FitToText();
    EXPECT_EQ(table.columnWidth(0), narrow);
}

// The handler hears letters, Enter and Delete with the modifiers held, once
// for a key held down; a key it takes does nothing more, and a key it leaves
// (or is never told of, as an arrow) moves the selection as the table does.
TEST(StringGrid, TellsItsHandlerOfAKeyBeforeTheTableActsOnIt)
{
    TGridForm form;
    TStringGrid &grid = shownWithRows(form, 4);
    auto &table = *static_cast<QTableView *>(grid.Handle());
    grid.SetRow(1);
    std::vector<std::pair<WORD, TShiftState>> heard;
    WORD taken = 0;
    grid.OnKeyDown = [&](TObject *sender, WORD &key, TShiftState shift) {
        EXPECT_EQ(sender, &grid);
        heard.emplace_back(key, shift);
        if (key == taken)
            key = 0;
    };
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        std::pair<WORD, TShiftState> told;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, {VK_DELETE, 0}},
        {Qt::Key_Return, Qt::NoModifier, {VK_RETURN, 0}},
        {Qt::Key_Enter, Qt::KeypadModifier, {VK_RETURN, 0}},
        {Qt::Key_Z, Qt::ControlModifier, {WORD('Z'), ssCtrl}},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {WORD('Z'), ssCtrl | ssShift}},
        {Qt::Key_7, Qt::AltModifier, {WORD('7'), ssAlt}},
    };
    for (const auto &c : cases) {
        heard.clear();
        QTest::keyClick(&table, c.key, c.held);
        ASSERT_EQ(heard.size(), 1u) << c.key;
        EXPECT_EQ(heard[0], c.told) << c.key;
    }

    // An arrow is the table's own; a key left by the handler is too, and a
    // key taken is not.
    heard.clear();
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 3);
    grid.SetCell(0, 1, "1");
    grid.SetCell(1, 1, "1");
    taken = WORD('1');
    QTest::keyClick(&table, Qt::Key_1);
    EXPECT_EQ(grid.Row(), 3) << "a key taken does not search the rows";
    taken = 0;
    QTest::keyClick(&table, Qt::Key_1);
    EXPECT_EQ(grid.Row(), 1) << "a key left searches them";

    // Held down, a key is told once, not at each repeat.
    heard.clear();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, {}, false);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, {}, true);
    QApplication::sendEvent(&table, &first);
    QApplication::sendEvent(&table, &repeat);
    QApplication::sendEvent(&table, &repeat);
    EXPECT_EQ(heard.size(), 1u);
}

} // namespace
