// The import's mapping step: a window that shows the first lines of a file
// whose header is not the program's own and asks which column holds the
// date, the height, the weight and the waist, starting from a guess (or
// from the choice made before for the same header), so that Enter alone
// takes it. A file without heights is asked, once, for a height to give
// the results for which the record holds none.
#pragma once

#include "Application.h"
#include "Grids.h"
#include "RecordsImport.h"
#include "StdCtrls.h"

#include <optional>
#include <vector>

class TMappingForm : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *PromptLabel = nullptr;
    TStringGrid *PreviewGrid = nullptr;
    TLabel *DateLabel = nullptr;
    TComboBox *DateBox = nullptr;
    TLabel *HeightLabel = nullptr;
    TComboBox *HeightBox = nullptr;
    TLabel *WeightLabel = nullptr;
    TComboBox *WeightBox = nullptr;
    TLabel *WaistLabel = nullptr;
    TComboBox *WaistBox = nullptr;
    TLabel *GivenHeightLabel = nullptr;
    TEdit *GivenHeightEdit = nullptr;
    TButton *ImportButton = nullptr;
    TButton *CancelButton = nullptr;

    void ImportButtonClick(TObject *Sender);
    void CancelButtonClick(TObject *Sender);

    // Asks of table, the file named file, what its columns hold, starting
    // from roles, one a column of its header.
    TMappingForm(TComponent *owner, const String &file, const TImportTable &table, std::vector<TImportRole> roles);

    // Whether the user took the choice (「匯入」 or Enter) rather than
    // leaving (Esc, 「取消」 or the window's close button).
    bool Accepted() const { return accepted_; }
    // The roles chosen, one a column, where Accepted.
    const std::vector<TImportRole> &Roles() const { return roles_; }
    // The height given for results without one, in tenths.
    std::optional<int> GivenHeight() const { return givenHeight_; }

private:
    TComboBox *BoxOf(TImportRole role) const;

    std::vector<TImportRole> roles_;
    std::optional<int> givenHeight_;
    bool accepted_ = false;
};

// What the mapping step says where the choice cannot be taken: a figure
// needed that no column holds, a column chosen twice, or a height given
// that is not one; empty where it can. chosen holds, for date, height,
// weight and waist, the column chosen, if any.
String MappingFault(const std::vector<std::optional<std::size_t>> &chosen, const String &givenHeight);
