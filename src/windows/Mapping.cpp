/*
 * Asks which columns of a file hold the date, height, weight and waist, and turns the answer into
 * one role a column. The constructor shows the first lines and sets each box to the guessed
 * column; the import button reads the boxes back, has MappingFault judge them, and writes roles_
 * where there is no fault. The list of choices passed between them follows the order of kAsked.
 */
#include "Mapping.h"

#include "Assessment.h"
#include "Tenths.h"

namespace {

// The roles the step asks for, in the order of its boxes.
const TImportRole kAsked[] = {TImportRole::Date, TImportRole::Height, TImportRole::Weight, TImportRole::Waist};

const char *const kNone = "（沒有這一欄）";

// A column as a box lists it: its place and its name.
String columnItem(std::size_t column, const String &name)
{
    const String trimmed = TrimBlanks(name);
    return "第 " + std::to_string(column + 1) + " 欄" + (trimmed.empty() ? "（沒有標題）" : "：" + trimmed);
}

} // namespace

TMappingForm::TMappingForm(TComponent *owner, const String &file, const TImportTable &table,
                           std::vector<TImportRole> roles)
    : TForm(owner), roles_(std::move(roles))
{
    // roles_ is indexed by column from here on, so a role missing or left over would put choices
    // on the wrong column or past the end.
    Verify(roles_.size() == table.Header.size(), "TMappingForm: give one role a column of the header");
    LoadFromResource("TMAPPINGFORM", {
        Field("PromptLabel", PromptLabel),
        Field("PreviewGrid", PreviewGrid),
        Field("DateLabel", DateLabel),
        Field("DateBox", DateBox),
        Field("HeightLabel", HeightLabel),
        Field("HeightBox", HeightBox),
        Field("WeightLabel", WeightLabel),
        Field("WeightBox", WeightBox),
        Field("WaistLabel", WaistLabel),
        Field("WaistBox", WaistBox),
        Field("GivenHeightLabel", GivenHeightLabel),
        Field("GivenHeightEdit", GivenHeightEdit),
        Field("ImportButton", ImportButton),
        Field("CancelButton", CancelButton),
        Handler("ImportButtonClick", &TMappingForm::ImportButtonClick),
        Handler("CancelButtonClick", &TMappingForm::CancelButtonClick),
    });
    PromptLabel->SetCaption("「" + Isolated(file) + "」（" + table.Encoding +
                            "）的欄位不是本程式的格式。請選擇每一項在哪一欄；已先猜好，按 Enter 即可匯入。"
                            "沒有選的欄位不匯入。");
    // The header and the first lines, as the file has them.
    PreviewGrid->SetColCount(int(table.Header.size()));
    PreviewGrid->SetRowCount(int(table.FirstRows.size()) + 1);
    for (std::size_t col = 0; col < table.Header.size(); ++col) {
        PreviewGrid->SetCell(int(col), 0, columnItem(col, table.Header[col]));
        // A line may have fewer fields than the header: its missing cells are left unset. Fields
        // beyond the header's last column are not shown.
        for (std::size_t row = 0; row < table.FirstRows.size(); ++row)
            if (col < table.FirstRows[row].size())
                PreviewGrid->SetCell(int(col), int(row) + 1, TrimBlanks(table.FirstRows[row][col]));
    }
    PreviewGrid->FitToText();
    // Item 0 stands for no column, so column c is item c + 1.
    std::vector<String> items = {kNone};
    for (std::size_t col = 0; col < table.Header.size(); ++col)
        items.push_back(columnItem(col, table.Header[col]));
    for (const TImportRole role : kAsked) {
        TComboBox *box = BoxOf(role);
        box->SetItems(items);
        // The first column guessed for the role wins. With roles Skip, Date, Weight the date is
        // found at 1 and shown as item 2, while the height is not found and shows item 0.
        const auto guessed = std::find(roles_.begin(), roles_.end(), role);
        box->SetItemIndex(guessed == roles_.end() ? 0 : int(guessed - roles_.begin()) + 1);
    }
    DateBox->SetFocus();
}

TComboBox *TMappingForm::BoxOf(TImportRole role) const
{
    // The order must match kAsked, and role must be one of kAsked; another would index past the
    // end.
    TComboBox *const boxes[] = {DateBox, HeightBox, WeightBox, WaistBox};
    return boxes[std::size_t(std::find(std::begin(kAsked), std::end(kAsked), role) - std::begin(kAsked))];
}

void TMappingForm::ImportButtonClick(TObject *)
{
    std::vector<std::optional<std::size_t>> chosen;
    for (const TImportRole role : kAsked) {
        const int index = BoxOf(role)->ItemIndex();
        chosen.push_back(index > 0 ? std::optional<std::size_t>(std::size_t(index - 1)) : std::nullopt);
    }
    // Checked before roles_ is touched, so a fault leaves the guesses as they were and the window
    // open for another try.
    const String fault = MappingFault(chosen, GivenHeightEdit->Text());
    if (!fault.empty()) {
        ShowMessage(fault);
        return;
    }
    // The roles the step does not ask for (the program's own age, months
    // and sex) stay as they were guessed.
    for (TImportRole &role : roles_)
        if (std::find(std::begin(kAsked), std::end(kAsked), role) != std::end(kAsked))
            role = TImportRole::Skip;
    // Runs after the asked roles are cleared, so moving the date from one column to another does
    // not leave both holding it. A chosen column loses whatever role it was guessed to have.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i])
            roles_[*chosen[i]] = kAsked[i];
    givenHeight_ = ReadTenths(TrimBlanks(GivenHeightEdit->Text())).Tenths;
    accepted_ = true;
    Close();
}

void TMappingForm::CancelButtonClick(TObject *)
{
    Close();
}

String MappingFault(const std::vector<std::optional<std::size_t>> &chosen, const String &givenHeight)
{
    // Places 0 and 2 of kAsked, the date and the weight, are required; the height and the waist
    // may be absent.
    for (const std::size_t needed : {std::size_t(0), std::size_t(2)})
        if (!chosen[needed])
            return "請選擇哪一欄是「" + ImportRoleName(kAsked[needed]) + "」";
    // Each pair is compared once. The first test matters because two empty choices compare equal:
    // height and waist both absent is no clash, while height and weight both at place 1 are
    // reported as column 2.
    for (std::size_t i = 0; i < chosen.size(); ++i)
        for (std::size_t k = i + 1; k < chosen.size(); ++k)
            if (chosen[i] && chosen[i] == chosen[k])
                return "第 " + std::to_string(*chosen[i] + 1) + " 欄不能同時是「" + ImportRoleName(kAsked[i]) +
                       "」和「" + ImportRoleName(kAsked[k]) + "」";
    // A blank height is accepted, even where no column holds heights.
    const String text = TrimBlanks(givenHeight);
    if (text.empty())
        return {};
    const std::optional<int> tenths = ReadTenths(text).Tenths;
    if (!tenths || !kPlausibleHeightTenths.Holds(*tenths)) {
        const TRange whole = WholeOf(kPlausibleHeightTenths);
        return "身高「" + Isolated(text) + "」不是 " + std::to_string(whole.Lowest) + "～" + std::to_string(whole.Highest) +
               " 公分之間的數字";
    }
    return {};
}
