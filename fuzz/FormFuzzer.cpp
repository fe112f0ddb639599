// Fuzzing of the form-definition reader and loader: any text either builds
// the window or raises EReadError naming a line, and a refused text leaves
// no control behind. A crash, a hang, a leak or any other exception is a find.
#include "Application.h"
#include "FormLoader.h"
#include "StdCtrls.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Publishes the fields and handlers of the program's own window, so that the
// real definition and its variants load as far as they can.
class TFuzzForm : public TForm
{
public:
    TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    TLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr;
    TGroupBox *GroupBox1 = nullptr;

    TFuzzForm() : TForm(nullptr) {}
    void Handle(TObject *) {}

    void Load(const String &source)
    {
        TFormLoader::Load(*this, "FUZZ", "TForm1", source,
                          {Field("Label1", Label1), Field("Label2", Label2), Field("Label3", Label3),
                           Field("Label4", Label4), Field("Label5", Label5), Field("Label6", Label6),
                           Field("Label7", Label7), Field("Label8", Label8), Field("Edit1", Edit1),
                           Field("Edit2", Edit2), Field("Edit3", Edit3), Field("Button1", Button1),
                           Field("Button2", Button2), Field("GroupBox1", GroupBox1),
                           Handler("FormActivate", &TFuzzForm::Handle), Handler("Button1Click", &TFuzzForm::Handle),
                           Handler("Button2Click", &TFuzzForm::Handle), Handler("Edit1Change", &TFuzzForm::Handle)});
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const String source(reinterpret_cast<const char *>(data), size);
    TFuzzForm form;
    try {
        form.Load(source);
    } catch (const EReadError &e) {
        const String opening = "FUZZ line " + std::to_string(e.Line) + ": ";
        if (e.Line < 1 || e.Message.rfind(opening, 0) != 0 || !form.Controls().empty())
            __builtin_trap();
    } catch (...) {
        __builtin_trap();
    }
    return 0;
}
