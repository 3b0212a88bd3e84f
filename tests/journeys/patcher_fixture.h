// What the patcher's journeys share: a small Windows program built with the cross tools, a copy of
// the patcher with a translation pack appended, as a translator hands it out, and the steps
// through its forms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "journeys/support/journey.h"
#include "support/sandbox.h"

namespace kavolt::journey {

inline void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
}

// The translator's record: each field a zero-ended text at its place in 640 bytes.
struct TranslatorRecord {
  std::string name = "Jane";
  std::string company;
  std::string email;
  std::string homePage;
  std::string date;
  std::string words;

  std::string Bytes() const {
    constexpr std::size_t kSize = 640;
    const std::pair<std::size_t, const std::string*> fields[] = {
        {0, &name}, {20, &company}, {380, &email}, {420, &homePage}, {460, &date}, {490, &words}};
    std::string record(kSize, '\0');
    for (const auto& [at, text] : fields) record.replace(at, text->size(), *text);
    return record;
  }
};

// The pack as the tool that makes patchers appends it: title, target, the translator's record,
// the list, and the size of all that.
inline std::string PackOf(const std::string& title, const TranslatorRecord& record,
                          const std::string& list) {
  std::string body;
  for (const std::string& text : {title, std::string("app.exe")}) {
    PutLittleEndian(body, static_cast<std::uint32_t>(text.size()), 2);
    body += text;
  }
  body += record.Bytes() + list;
  std::string size;
  PutLittleEndian(size, static_cast<std::uint32_t>(body.size()), 4);
  return body + size;
}

class PatcherJourney : public Journey {
 protected:
  void SetUp() override {
    Journey::SetUp();
    if (test::RunCommand("command -v i686-w64-mingw32-windres").status != 0) {
      GTEST_SKIP() << "the tools that make Windows programs are not installed";
    }
  }

  void TearDown() override {
    if (!packed_.empty()) std::filesystem::remove(test::ProgramPath(packed_));
    Journey::TearDown();
  }

  // Builds app.exe in the journey's folder from a resource script and the files it names.
  void BuildProgram(const std::string& script,
                    const std::vector<std::pair<std::string, std::string>>& files = {}) {
    test::WriteFile(Folder() / "app.rc", script);
    test::WriteFile(Folder() / "main.c", "int main(void) { return 0; }\n");
    for (const auto& [name, content] : files) test::WriteFile(Folder() / name, content);
    const auto built = test::RunCommand("cd '" + Folder().string() +
                                        "' && i686-w64-mingw32-windres app.rc -O coff -o app.o && "
                                        "i686-w64-mingw32-gcc -s main.c app.o -o app.exe 2>&1");
    ASSERT_EQ(built.status, 0) << built.output;
  }

  // The copy of the patcher with `pack` appended, beside the build's programs, where it finds
  // its libraries as from an installation's.
  void MakePatcher(const std::string& pack) {
    const auto& test = *::testing::UnitTest::GetInstance()->current_test_info();
    packed_ = std::string("respatch-") + test.test_suite_name() + "." + test.name();
    const std::filesystem::path copy = test::ProgramPath(packed_);
    test::WriteFile(copy, test::ReadFile(test::ProgramPath("respatch")) + pack);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
  }

  Program& StartPatcher(const Environment& changes = {}) {
    Program& patcher = Start(packed_, {}, changes);
    Expect(patcher, {"push button", "选择文件"});
    return patcher;
  }

  // Chooses the program in the file dialog and opens the options form.
  void ChooseAndOpenOptions(Program& patcher, const std::filesystem::path& file) {
    Step("choose " + file.filename().string());
    ClickOn(patcher, {"push button", "选择文件"});
    ExpectKeyboardIn(patcher, {"dialog", "打开需要汉化的文件"});
    You().Key("ctrl+a");
    You().Type(file.string() + "\n");
    ExpectGone(patcher, {"dialog", "打开需要汉化的文件"});
    Step("open the options");
    ClickOn(patcher, {"push button", "开始汉化"});
    Expect(patcher, {"dialog", "汉化选项的设置"});
  }

  // Answers the message that shows, whose caption is `caption`; another of the same caption may
  // follow it at once.
  void Answer(Program& patcher, const std::string& caption) {
    Step("answer the message " + caption);
    const Accessible message = Expect(patcher, {"alert", caption});
    ExpectKeyboardIn(patcher, {"alert", caption});
    You().Key("Return");
    ExpectState([&] { return !message.Showing(); }, "the message " + caption + " to go");
  }

  void ExpectEnd(Program& patcher) {
    Step("the patcher ends");
    ExpectState([&] { return patcher.Itself().WaitForExit(kPatience).has_value(); },
                "the patcher to end");
  }

  // After a run that failed: the options form is still there, alone, and the program ends from
  // the main form, with no completion message on the way.
  void LeaveFromTheOptions(Program& patcher) {
    Step("the options form stays, alone");
    Expect(patcher, {"dialog", "汉化选项的设置"});
    ExpectGone(patcher, {"dialog", "正在翻译处理"});
    ClickOn(patcher, {"push button", "返回"});
    ExpectGone(patcher, {"dialog", "汉化选项的设置"});
    ClickOn(patcher, {"push button", "退出程序"});
    ExpectEnd(patcher);
  }

  // Continue on the options form, the completion message, and the end of the program.
  void ContinueToTheEnd(Program& patcher) {
    Step("continue");
    ClickOn(patcher, {"push button", "继续"});
    Answer(patcher, "警告");  // done
    ExpectEnd(patcher);
  }

 private:
  std::string packed_;
};

}  // namespace kavolt::journey
