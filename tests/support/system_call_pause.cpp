/*
 * Holds a child in a system call through a seccomp user notification. The object must exist before
 * the fork, so that both processes share its socket pair. The child installs the filter and sends
 * the listener descriptor through the pair; the parent receives it and waits on it for the
 * notification. The notification gets no reply, which is what keeps the child waiting.
 */
#include "tests/support/system_call_pause.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace kor::test {
namespace {

using Clock = std::chrono::steady_clock;

// A passed deadline gives 0, a mere check, because poll takes a negative timeout as a wait without
// end.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

bool Readable(int fd, Clock::time_point deadline) {
  pollfd ready{fd, POLLIN, 0};
  // A poll cut short by a signal returns -1 and counts as not readable.
  return poll(&ready, 1, MillisecondsLeft(deadline)) == 1;
}

// One byte that carries one descriptor.
struct DescriptorMessage {
  DescriptorMessage() {
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
  }
  // message points at the object's own buffers, so a copy would point into the original.
  DescriptorMessage(const DescriptorMessage&) = delete;
  DescriptorMessage& operator=(const DescriptorMessage&) = delete;

  // With one byte of data a good receive returns 1, distinct from the 0 of a closed peer.
  char byte = 0;
  iovec data{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
};

int ReceiveDescriptor(int socket) {
  DescriptorMessage received;
  if (recvmsg(socket, &received.message, 0) != 1) return -1;
  const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
  if (header == nullptr || header->cmsg_type != SCM_RIGHTS) return -1;
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
  return fd;
}

bool SendDescriptor(int socket, int fd) {
  DescriptorMessage sent;
  cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
  return sendmsg(socket, &sent.message, 0) == 1;
}

}  // namespace

SystemCallPause::SystemCallPause(long number) : number_(number) {
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets_) != 0) {
    // With both at -1 the destructor has no socket to close and InstallInChild gives false.
    sockets_[0] = sockets_[1] = -1;
  }
}

SystemCallPause::~SystemCallPause() {
  for (const int fd : {sockets_[0], sockets_[1], listener_}) {
    if (fd >= 0) close(fd);
  }
}

bool SystemCallPause::InstallInChild() const {
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number_), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{sizeof program / sizeof program[0], program};
  if (sockets_[1] < 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Called directly because prctl has no way to ask for a listener.
  const long listener =
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
  if (listener < 0) return false;
  const int fd = static_cast<int>(listener);
  // The filter is already in force here, so the number must not be that of sendmsg: the child
  // would stop before the parent has the listener.
  const bool sent = SendDescriptor(sockets_[1], fd);
  close(fd);
  return sent;
}

bool SystemCallPause::WaitForTheCall(std::chrono::milliseconds patience) {
  // One deadline covers both waits, the one for the listener and the one for the call.
  const Clock::time_point deadline = Clock::now() + patience;
  if (listener_ < 0 && Readable(sockets_[0], deadline)) listener_ = ReceiveDescriptor(sockets_[0]);
  if (listener_ < 0 || !Readable(listener_, deadline)) return false;
  // Zeroed because the kernel may reject a structure with other contents.
  seccomp_notif notification{};
  return ioctl(listener_, SECCOMP_IOCTL_NOTIF_RECV, &notification) == 0;
}

}  // namespace kor::test
