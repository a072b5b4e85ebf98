/*
 * Checks PickList rows and selection, and the free functions that read an ID from a chosen column
 * of the selected or given row. accountList keeps descriptions in column 0, a blank column 1 and
 * IDs in column 2, with two rows sharing B2.
 */
#include "app/PickList.h"

#include <gtest/gtest.h>

namespace {

// The shape of an account list: row 0 blank, then description, blank divider, ID.
PickList accountList() {
    PickList list;
    list.addBlankRow();
    list.addRow(QStringLiteral("Alpha"), QString(), QStringLiteral("A1"));
    list.addRow(QStringLiteral("Beta"), QString(), QStringLiteral("B2"));
    list.addRow(QStringLiteral("Beta again"), QString(), QStringLiteral("B2"));
    return list;
}

} // namespace

TEST(PickList, SelectedID) {
    PickList list = accountList();
    // Nothing is selected yet, so the result is empty.
    EXPECT_EQ(SelectedID(list, false), QString());
    EXPECT_EQ(SelectedID(list, false, true), QString()); // the first row is the blank one
    list.setItemIndex(2);
    EXPECT_EQ(SelectedID(list, false), QStringLiteral("B2"));
    EXPECT_EQ(SelectedID(list, true), QStringLiteral("Beta"));

    // Here the ID sits in column 0, read when the second argument is true. With nothing selected,
    // the third argument true falls back to the first row.
    PickList plain;
    plain.addRow(QStringLiteral("X9"), QString(), QStringLiteral("Xeno"));
    EXPECT_EQ(SelectedID(plain, true, true), QStringLiteral("X9"));
    EXPECT_EQ(SelectedID(plain, true, false), QString());
    EXPECT_EQ(SelectedID(PickList(), false, true), QString());
}

// IndexOfID searches the ID column, or column 0 when the flag is set. It matches exactly, case
// included, and returns the last matching row; HasID must agree.
TEST(PickList, IndexOfIDFindsTheLastRow) {
    const PickList list = accountList();
    const struct {
        const char* id;
        bool idsInFirstColumn;
        int index;
    } cases[] = {
        {"A1", false, 1},  {"B2", false, 3}, // two rows with one ID: the later one
        {"b2", false, -1},                   // exactly, with case
        {"", false, -1},   {"Z", false, -1}, {"Alpha", true, 1}, {"A1", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IndexOfID(QString::fromLatin1(c.id), list, c.idsInFirstColumn), c.index);
        EXPECT_EQ(HasID(QString::fromLatin1(c.id), list, c.idsInFirstColumn), c.index >= 0);
    }
}

// Widths and texts of the two columns swap while the selection stays on row 1. A column out of
// range leaves the list unchanged.
TEST(PickList, SwapColumnsExchangesWidthsAndTexts) {
    PickList list = accountList();
    list.setColumnWidth(0, 200);
    list.setColumnWidth(2, 60);
    list.setItemIndex(1);
    SwapColumns(list, 0, 2);
    EXPECT_EQ(list.columnWidth(0), 60);
    EXPECT_EQ(list.columnWidth(2), 200);
    EXPECT_EQ(list.text(1, 0), QStringLiteral("A1"));
    EXPECT_EQ(list.text(1, 2), QStringLiteral("Alpha"));
    EXPECT_EQ(SelectedID(list, true), QStringLiteral("A1"));
    EXPECT_EQ(list.itemIndex(), 1);
    SwapColumns(list, 0, 7); // no such column
    EXPECT_EQ(list.text(1, 0), QStringLiteral("A1"));
}

// An index past the last row clears the selection to -1. Removing a row above the selection shifts
// it up (3 becomes 2), and removing the selected row clears it. text on an empty list gives an
// empty string.
TEST(PickList, SelectionStaysWithinTheRows) {
    PickList list = accountList();
    list.setItemIndex(9);
    EXPECT_EQ(list.itemIndex(), -1);
    list.setItemIndex(3);
    list.removeRow(1);
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(list.selectedText(0), QStringLiteral("Beta again"));
    list.removeRow(2);
    EXPECT_EQ(list.itemIndex(), -1);
    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.text(0, 0), QString());
}
