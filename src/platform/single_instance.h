// One running instance per program and panel root. The first start claims a
// name (an abstract Unix socket derived from the program name and the panel
// root, released by the kernel when the process ends however it ends, so no
// stale lock survives a crash); a later start sees the claim, can ask the
// first instance to come to the front, and exits.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/status.h"

namespace platform {

class SingleInstance {
 public:
  SingleInstance(std::string_view program_name, const std::filesystem::path& panel_root);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True unless another instance of this program, run by the same user,
  // holds the claim. A name held by a process of another user, or one that
  // cannot be claimed for another reason, counts as no other instance (and
  // is logged): the program runs, though a later start cannot find it.
  bool IsFirst() const { return first_; }

  // In a later instance: asks the first one to come to the front.
  // kErrorFileNotFound when there is no first instance to ask (this is it),
  // kErrorTimeout when it did not take the request in time.
  Status AskFirstToFront() const;

  // In the first instance: `handler` runs on the instance's listener thread
  // each time a later start asks (the window layer posts itself a message).
  void SetBringToFrontHandler(std::function<void()> handler);

  // The claimed name (without the abstract namespace's leading NUL).
  const std::string& Name() const { return name_; }

 private:
  void Listen();

  std::string name_;
  bool first_ = true;
  int listen_fd_ = -1;
  int wake_fd_ = -1;  // eventfd that ends the listener
  std::thread listener_;
  std::mutex mu_;
  std::function<void()> handler_;
};

}  // namespace platform
