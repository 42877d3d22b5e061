// The simulator's end of the serial line: a pseudo-terminal in raw mode.
// The panel opens the other end by its device path (or a symbolic link to
// it), as it would open the real port.
#pragma once

#include <memory>
#include <string>

namespace nodesim {

class PseudoTerminal {
 public:
  // Opens a new pseudo-terminal pair. Returns nullptr with the reason in
  // `error` when the system has none to give.
  static std::unique_ptr<PseudoTerminal> Open(std::string& error);

  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Non-blocking descriptor of the simulator's side.
  int Fd() const { return master_fd_; }
  // The device the panel opens, such as /dev/pts/7.
  const std::string& DevicePath() const { return device_path_; }

  // Makes `path` a symbolic link to the device. An existing symbolic link
  // there is replaced; any other existing file is left alone and refused.
  // The link is removed again when this object goes.
  bool MakeLink(const std::string& path, std::string& error);

  // Bytes written by the simulator that the panel's side has not read yet.
  int QueuedForPanel() const;

 private:
  PseudoTerminal(int master_fd, int slave_fd, std::string path)
      : master_fd_(master_fd), slave_fd_(slave_fd), device_path_(std::move(path)) {}

  int master_fd_;
  // Held open so that the line does not hang up while no panel has it open
  // (the panel may come and go); never read.
  int slave_fd_;
  std::string device_path_;
  std::string link_path_;
};

}  // namespace nodesim
