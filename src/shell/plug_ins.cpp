#include "shell/plug_ins.h"

#include "shell/defaults_prompt.h"

namespace shell {

namespace {

PlugIns g_plug_ins;

// DialogNumber and the servers read the table by the dialog's number in
// the enumeration.
static_assert([] {
  for (int i = 0; i < kShellDialogCount; ++i) {
    if (kShellDialogs[i].dialog != static_cast<ShellDialog>(i)) return false;
  }
  return true;
}());

}  // namespace

DialogServers::DialogServers() {
  (*this)[ShellDialog::kDefaultsPrompt] = ServeDefaultsPrompt;
}

PlugIns& InstalledPlugIns() {
  return g_plug_ins;
}
void InstallPlugIns(PlugIns plug_ins) {
  g_plug_ins = std::move(plug_ins);
}

int OpenShellDialog(ShellDialog dialog, const DialogRequest& request) {
  // A copy: the dialog runs a loop of its own, in which plug-ins could be
  // installed anew.
  const DialogServer server = g_plug_ins.dialogs[dialog];
  return server ? server(request) : kDialogNotOpened;
}

int OpenShellDialog(ShellDialog dialog, platform::ui::Window owner) {
  DialogRequest request;
  request.owner = owner;
  return OpenShellDialog(dialog, request);
}

}  // namespace shell
