#include "FormLoader.h"
#include "Forms.h"
#include "Grids.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TGridForm : public TForm
{
public:
    TStringGrid *StringGrid1 = nullptr;
    TEdit *Edit1 = nullptr;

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
                          "  end\n"
                          "  object Edit1: TEdit\n"
                          "    Top = 130\n"
                          "    TabOrder = 1\n"
                          "  end\n"
                          "end\n",
                          {Field("StringGrid1", StringGrid1), Field("Edit1", Edit1)});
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

} // namespace
