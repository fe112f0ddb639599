// Fuzzing of the form-definition reader and loader: any text either builds
// the window or raises EReadError naming a line, and a refused text leaves
// no control behind. A crash, a hang, a leak or any other exception is a find.
#include "Application.h"
#include "FormLoader.h"
#include "StdCtrls.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The program's window definition, compiled in when the project is configured.
extern const char kWindowDefinition[];

namespace {

// What the program's window class publishes: a field for every control that
// its definition creates, and every handler that the definition names. The
// class must match its definition for the program to start at all, so
// reading them from the definition keeps this form the same as the
// program's, and the real definition and its variants load as far as they can.
std::vector<TPublished> windowMembers()
{
    std::vector<TPublished> members;
    const auto visit = [&members](const TFormObject &object, const auto &self) -> void {
        for (const TFormProperty &property : object.properties)
            if (property.name.rfind("On", 0) == 0 && property.value.kind == TFormValue::Kind::Identifier)
                members.push_back({property.value.text, {}, {}, [](TObject *) {}});
        for (const TFormObject &child : object.children) {
            members.push_back({child.name, [](TComponent *) { return true; }, child.className, {}});
            self(child, self);
        }
    };
    visit(ReadFormDefinition(kWindowDefinition), visit);
    return members;
}

class TFuzzForm : public TForm
{
public:
    TFuzzForm() : TForm(nullptr) {}

    void Load(const String &source)
    {
        static const std::vector<TPublished> members = windowMembers();
        TFormLoader::Load(*this, "FUZZ", "TForm1", source, members);
    }
};

// What the test replaying one named seed expects of it, from
// BMI_FORM_SEED_EXPECT: "loads", or a part of the message the seed must be
// refused with. Replaying a corpus passes whether a seed loads or not, so a
// seed that a new control of the window's definition leaves short is refused
// before the code it was written for, and nothing says so; this says so.
// Unset while fuzzing.
const char *seedExpectation = nullptr;

void checkSeed(const String &refusal)
{
    const String expected = seedExpectation;
    if (expected == "loads" ? refusal.empty() : refusal.find(expected) != String::npos)
        return;
    if (refusal.empty())
        std::fprintf(stderr, "the seed loads, but should be refused with \"%s\"\n", expected.c_str());
    else if (expected == "loads")
        std::fprintf(stderr, "the seed should load, but is refused: %s\n", refusal.c_str());
    else
        std::fprintf(stderr, "the seed should be refused with \"%s\", but is refused: %s\n", expected.c_str(),
                     refusal.c_str());
    std::exit(1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    seedExpectation = std::getenv("BMI_FORM_SEED_EXPECT");
    TProgramInfo program;
    program.Name = "form_fuzzer";
    program.DesktopId = "org.example.FormFuzzer";
    Application->Initialize(program);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const String source(reinterpret_cast<const char *>(data), size);
    TFuzzForm form;
    String refusal;
    try {
        form.Load(source);
    } catch (const EReadError &e) {
        const String opening = "FUZZ line " + std::to_string(e.Line) + ": ";
        if (e.Line < 1 || e.Message.rfind(opening, 0) != 0 || !form.Controls().empty())
            __builtin_trap();
        refusal = e.Message;
    } catch (...) {
        __builtin_trap();
    }
    if (seedExpectation)
        checkSeed(refusal);
    return 0;
}
