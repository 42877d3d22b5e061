#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/panel_path.h"

extern char** environ;

namespace platform {
namespace {

// Everything the child needs, built before fork: after fork in a threaded
// program only async-signal-safe calls are allowed.
struct Launch {
  std::vector<std::string> args;
  std::vector<std::string> env;
  bool search_path = false;  // the file manager is looked up on PATH
};

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::vector<std::string> ChildEnvironment(const Settings& settings) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    if (std::strncmp(*e, "PANEL_", 6) != 0) env.emplace_back(*e);
  }
  for (std::string& s : SettingsEnvironment(settings)) env.push_back(std::move(s));
  return env;
}

// The whole command line is one folder for the explorer ("\hard disk\" has a
// blank in it and is passed unquoted).
std::string ExplorerArgument(std::string_view command_line) {
  std::string joined;
  for (const std::string& part : SplitCommandLine(command_line)) {
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  return joined;
}

void ChildExec(const Launch& launch, char* const* argv, char* const* envp, int report_fd) {
  // Runs between fork and exec: async-signal-safe calls only.
  ::setsid();
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  // Handles we hold (the serial port, share-locked files) must not live on
  // in the child: it could keep "COM1:" busy after we close it.
#ifdef SYS_close_range
  if (::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
#endif
  {
    for (int fd = 3; fd < 4096; ++fd) {
      if (fd != report_fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  if (launch.search_path) {
    ::execvpe(argv[0], argv, envp);
  } else {
    ::execve(argv[0], argv, envp);
  }
  const int err = errno;
  (void)!::write(report_fd, &err, sizeof err);
  ::_exit(127);
}

Status CannotStart(int err, std::string_view program) {
  return ErrnoStatus(err, "cannot start " + std::string(program));
}

Result<int> Run(Launch launch) {
  std::vector<char*> argv = Pointers(launch.args);
  std::vector<char*> envp = Pointers(launch.env);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return CannotStart(errno, launch.args[0]);
  // Fork twice: the middle process ends at once, so the program is adopted
  // by init and never waits on us as a zombie.
  const pid_t middle = ::fork();
  if (middle == 0) {
    ::close(report[0]);
    const pid_t program = ::fork();
    if (program == 0) ChildExec(launch, argv.data(), envp.data(), report[1]);
    int code = 0;
    if (program < 0) {
      code = errno;
      (void)!::write(report[1], &code, sizeof code);
    } else {
      // The pid travels negated, apart from the positive errno that a
      // failed exec reports on the same pipe.
      const int tagged = -static_cast<int>(program);
      (void)!::write(report[1], &tagged, sizeof tagged);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  if (middle < 0) {
    const int err = errno;
    ::close(report[0]);
    return CannotStart(err, launch.args[0]);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  // Read until every writer is gone: the middle process (exited) and the
  // program's copy, closed by a successful exec.
  int words[2] = {0, 0};
  std::size_t got = 0;
  while (got < sizeof words) {
    const ssize_t n = ::read(report[0], reinterpret_cast<char*>(words) + got, sizeof words - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(report[0]);
  int err = 0;
  int pid = 0;
  for (std::size_t i = 0; i < got / sizeof(int); ++i) {
    if (words[i] < 0) {
      pid = -words[i];
    } else {
      err = words[i];
    }
  }
  if (got < sizeof(int) && err == 0) err = ECHILD;  // the middle process died early
  if (pid == 0 && err == 0) err = ECHILD;
  if (err != 0) return CannotStart(err, launch.args[0]);
  return pid;
}

// A path the file system refused: a refused name cannot be run, anything
// else is not there.
Status Refused(std::string_view panel_path, const Status& why) {
  return CannotStart(why.code() == kErrorInvalidName ? EACCES : ENOENT, panel_path);
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> args;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < line.size() && line[i + 1] == '"') {
          current += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        current += c;
      }
    } else if (c == ' ' || c == '\t') {
      if (in_argument) args.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else if (c == '"') {
      quoted = true;
      in_argument = true;
    } else {
      current += c;
      in_argument = true;
    }
  }
  if (in_argument) args.push_back(std::move(current));
  return args;
}

bool IsFileExplorerPath(std::string_view panel_path) {
  std::string normal(panel_path);
  for (char& c : normal) {
    if (c == '/') c = '\\';
  }
  if (!normal.starts_with('\\')) normal.insert(normal.begin(), '\\');
  return panel_path::EqualsIgnoreCase(normal, "\\windows\\explorer.exe");
}

Result<int> StartProgram(const PanelFs& fs, const Settings& settings, std::string_view panel_path,
                         std::string_view command_line) {
  Launch launch;
  launch.env = ChildEnvironment(settings);
  if (IsFileExplorerPath(panel_path)) {
    launch.args = SplitCommandLine(settings.file_manager);
    if (launch.args.empty()) return CannotStart(ENOENT, panel_path);
    launch.search_path = true;
    const std::string folder = ExplorerArgument(command_line);
    if (!folder.empty()) {
      auto host = fs.HostPath(folder);
      if (!host) return Refused(folder, host.status());
      launch.args.push_back(host->string());
    }
    return Run(std::move(launch));
  }
  auto host = fs.HostPath(panel_path);
  if (!host) return Refused(panel_path, host.status());
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) return CannotStart(errno, panel_path);
  if (!S_ISREG(st.st_mode)) return CannotStart(EACCES, panel_path);
  launch.args.push_back(host->string());
  for (std::string& a : SplitCommandLine(command_line)) launch.args.push_back(std::move(a));
  return Run(std::move(launch));
}

Result<int> StartProgram(std::string_view panel_path, std::string_view command_line) {
  return StartProgram(ProgramFs(), CurrentSettings(), panel_path, command_line);
}

}  // namespace platform
