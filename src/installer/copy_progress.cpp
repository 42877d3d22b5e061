// The progress window and the copy worker behind it. The worker never
// waits for the window: every line, bar step and box is posted to the
// window thread, and a post for a window that has closed is dropped, so
// Cancel (which stops the worker and closes the window at once) cannot
// deadlock against it.
#include <cstdio>

#include "installer/cleanup.h"
#include "installer/copy_tellan_files.h"
#include "platform/clock.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/utf.h"

namespace installer {

namespace {

constexpr int kHidden = 0;

const ui::DialogTemplate& ProgressTemplate() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate d;
    d.id = 106;
    d.caption = u"Installing Software Update...";
    d.width = 321;
    d.height = 233;
    d.items = {
        {ui::kStaticClass, u"Copying files to Dryer...", -1, 13, 10, 200, 9},
        {ui::kListBoxClass, u"", kProgressList, 16, 22, 289, 138},
        {ui::kStaticClass, u"Language Installation Progress...", kLanguageText, 17, 168, 200, 9,
         kHidden},
        {ui::kProgressBarClass, u"", kProgressBar, 15, 181, 291, 9, kHidden},
        {ui::kButtonClass, u"Cancel", kProgressCancel, 247, 196, 59, 24},
    };
    return d;
  }();
  return t;
}

// The progress window as the worker sees it.
class PostingView : public ProgressView {
 public:
  PostingView(ui::Window owner, ui::Window* dialog) : owner_(owner), dialog_(dialog) {}

  void Append(std::string line) override {
    Post([line = std::move(line)](ui::Window dialog) {
      const ui::Window list = ui::GetControl(dialog, kProgressList);
      ui::ListScrollTo(list, ui::ListAdd(list, platform::Utf8ToUtf16(line)));
    });
  }
  void ShowLanguageProgress() override {
    Post([](ui::Window dialog) {
      ui::ShowItem(dialog, kLanguageText, true);
      ui::ShowItem(dialog, kProgressBar, true);
    });
  }
  void SetLanguageBar(int position, int high) override {
    Post([position, high](ui::Window dialog) {
      const ui::Window bar = ui::GetControl(dialog, kProgressBar);
      ui::SetProgressRange(bar, 0, high);
      ui::SetProgressPos(bar, position);
    });
  }
  void Tell(Question question) override {
    const ui::Window owner = owner_;
    if (auto* desktop = ui::Desktop::Current()) {
      desktop->PostToGui([owner, question = std::move(question)] {
        if (ui::IsWindow(owner)) WindowAsker(owner).Ask(question);
      });
    }
  }
  void Close() override {
    Post([](ui::Window dialog) { ui::EndDialog(dialog, kProgressCancel); });
  }

 private:
  template <typename Fn>
  void Post(Fn fn) {
    // The dialog's handle is set before the worker starts and never
    // changes while it runs.
    const ui::Window dialog = *dialog_;
    if (auto* desktop = ui::Desktop::Current()) {
      desktop->PostToGui([dialog, fn = std::move(fn)] {
        if (ui::IsWindow(dialog)) fn(dialog);
      });
    }
  }

  ui::Window owner_;
  ui::Window* dialog_;
};

void JoinWorker() {
  CopyTellanFiles& program = Program();
  if (program.stop) program.stop->Stop();
  if (program.worker.joinable()) program.worker.join();
}

}  // namespace

void CopySet(ui::Window owner, const std::string& name) {
  CopyTellanFiles& program = Program();
  JoinWorker();
  const platform::PanelFs fs = platform::ProgramFs();
  WindowAsker asker(owner);
  CleanUpOldSets(fs, asker, DiskFreeSpace(fs));
  program.selected_program = name;
  program.stop = std::make_unique<StopSignal>(platform::ProgramClock());

  ui::Window dialog;
  std::unique_ptr<PostingView> view;
  ui::DialogBox(ProgressTemplate(), owner, [&](ui::Window d, const ui::Message& m) {
    if (m.id == ui::MessageId::kInitDialog) {
      dialog = d;
      ui::CenterWindow(d, ui::GetOwner(d), 10, 0);
      view = std::make_unique<PostingView>(Program().start_menu, &dialog);
      StopSignal* stop = Program().stop.get();
      PostingView* v = view.get();
      Program().worker = std::thread([fs, name, v, stop] {
        const CopyOutcome outcome = CopyProgramSet(fs, name, *v, *stop, DiskFreeSpace(fs));
        std::fprintf(stderr, "CopyTellanFiles: %s: %d copied, %zu failed%s\n", name.c_str(),
                     outcome.copied, outcome.failures.size(),
                     outcome.cancelled ? ", cancelled" : "");
      });
      return true;
    }
    if (m.id == ui::MessageId::kCommand && m.param1 == kProgressCancel) {
      Program().stop->Stop();
      ui::EndDialog(d, kProgressCancel);
      return true;
    }
    return false;
  });
  // The worker stops between files; the file under way is finished first.
  JoinWorker();
}

}  // namespace installer
