// tavri_capture_cost [SECONDS] [RATE]
//
// Measures what recording the default input costs, in percent of one core,
// three ways, one after the other, each for SECONDS seconds (30 by default)
// at RATE samples per second (48000 by default) after two seconds of
// settling:
//   portaudio  PortAudioBackend (through ALSA, whose default device is the
//              pulse plugin under scripts/with-pulseaudio.sh)
//   pulse      PulseBackend (the server's own client library)
//   parec      `parec --latency-msec=10`, the server's recording tool,
//              writing to /dev/null
// The two backends record in this process through the wave-input layer and
// WaveDev's ring, with every buffer queued again as soon as it comes back,
// as the main window does (nothing else is done with the samples). The cost
// is the user and system time of the recording process (all its threads,
// from /proc/<pid>/stat) over the wall-clock time; wake-ups are its threads'
// voluntary context switches a second. Run it under
// scripts/with-pulseaudio.sh, or on a desktop with its own server.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "capture/WaveDev.h"
#include "platform/audio/PortAudioBackend.h"
#include "platform/audio/PulseBackend.h"
#include "platform/audio/WaveIn.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Usage {
  double cpuSeconds = 0;      // user + system, all threads
  std::uint64_t wakeups = 0;  // voluntary context switches, all live threads
  Clock::time_point at;
};

// Fields 14 and 15 of /proc/<pid>/stat (after the parenthesised name).
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  unsigned long long user = 0;
  unsigned long long system = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) {
      user = std::stoull(field);
    } else if (index == 15) {
      system = std::stoull(field);
    }
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::uint64_t Wakeups(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::uint64_t total = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      std::ifstream status(tasks + "/" + entry->d_name + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
          total += std::stoull(line.substr(line.find(':') + 1));
        }
      }
    }
    closedir(dir);
  }
  return total;
}

Usage Measure(pid_t pid) {
  return {CpuSeconds(pid), Wakeups(pid), Clock::now()};
}

void Report(const char* name, const Usage& from, const Usage& to) {
  const double wall = std::chrono::duration<double>(to.at - from.at).count();
  std::printf("%-10s %6.2f %% of a core  %7.0f wake-ups/s\n", name, 100.0 * (to.cpuSeconds - from.cpuSeconds) / wall,
              static_cast<double>(to.wakeups - from.wakeups) / wall);
  std::fflush(stdout);
}

// Discards the layer's notifications, keeping the data headers in a list.
class Receiver final : public tavri::WaveMessageSink {
 public:
  void PostWaveMessage(const tavri::WaveMessage& message) override {
    if (message.message == tavri::MM_WIM_OPEN) {
      device = message.device;
    } else if (message.message == tavri::MM_WIM_DATA) {
      filled[count++ % 8] = message.header;
    }
  }
  tavri::WaveInHandle device = 0;
  tavri::WaveHeader* filled[8] = {};
  std::size_t count = 0;
};

// Records through `backend` as the program does; false if it cannot open.
bool MeasureBackend(const char* name, tavri::WaveBackend& backend, int seconds, std::uint32_t rate) {
  tavri::WaveIn waveIn(backend);
  tavri::WaveDev waveDev(waveIn);
  Receiver receiver;
  waveDev.AllocateWaveBuffers();
  if (const tavri::MMRESULT opened = waveDev.OpenWaveIn(&receiver, &waveDev.WaveInHandle, rate)) {
    std::printf("%-10s cannot record (result %u)\n", name, opened);
    waveDev.FreeWaveBuffers();
    return false;
  }
  for (tavri::WaveHeader* header : waveDev.CaptureHeaders) {
    waveIn.waveInPrepareHeader(receiver.device, header, tavri::WaveHeaderSize);
    waveIn.waveInAddBuffer(receiver.device, header, tavri::WaveHeaderSize);
  }
  if (const tavri::MMRESULT started = waveIn.waveInStart(receiver.device)) {
    std::printf("%-10s cannot start (result %u)\n", name, started);
    waveIn.waveInReset(receiver.device);
    for (tavri::WaveHeader* header : waveDev.CaptureHeaders) {
      waveIn.waveInUnprepareHeader(receiver.device, header, tavri::WaveHeaderSize);
    }
    waveIn.waveInClose(receiver.device);
    waveDev.FreeWaveBuffers();
    return false;
  }
  auto recordFor = [&](std::chrono::seconds length) {
    const auto end = Clock::now() + length;
    while (Clock::now() < end) {
      pollfd readable{waveIn.NotifyFd(), POLLIN, 0};
      if (poll(&readable, 1, 100) == 1) {
        const std::size_t before = receiver.count;
        waveIn.Pump();
        for (std::size_t i = before; i < receiver.count; ++i) {
          waveIn.waveInAddBuffer(receiver.device, receiver.filled[i % 8], tavri::WaveHeaderSize);
        }
      }
    }
  };
  recordFor(std::chrono::seconds(2));
  const std::size_t buffersBefore = receiver.count;
  const Usage from = Measure(getpid());
  recordFor(std::chrono::seconds(seconds));
  Report(name, from, Measure(getpid()));
  std::printf("%-10s %zu buffers (%.1f a second)\n", "", receiver.count - buffersBefore,
              static_cast<double>(receiver.count - buffersBefore) / seconds);
  waveIn.waveInReset(waveDev.WaveInHandle);
  for (tavri::WaveHeader* header : waveDev.CaptureHeaders) {
    waveIn.waveInUnprepareHeader(waveDev.WaveInHandle, header, tavri::WaveHeaderSize);
  }
  waveIn.waveInClose(waveDev.WaveInHandle);
  waveDev.FreeWaveBuffers();
  return true;
}

void MeasureParec(int seconds, std::uint32_t rate) {
  const std::string rateArgument = "--rate=" + std::to_string(rate);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execlp("parec", "parec", "--latency-msec=10", rateArgument.c_str(), "--channels=1", "--format=s16le",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  sleep(2);
  const Usage from = Measure(child);
  sleep(static_cast<unsigned>(seconds));
  const Usage to = Measure(child);
  if (waitpid(child, nullptr, WNOHANG) == child) {
    std::printf("%-10s did not run\n", "parec");
    return;
  }
  Report("parec", from, to);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const auto rate = static_cast<std::uint32_t>(argc > 2 ? std::atoi(argv[2]) : 48000);
  if (seconds <= 0 || rate == 0) {
    std::fprintf(stderr, "usage: %s [SECONDS] [RATE]\n", argv[0]);
    return 2;
  }
  std::printf("recording %d s at %u samples a second\n", seconds, rate);
  {
    tavri::PortAudioBackend portAudio;
    MeasureBackend("portaudio", portAudio, seconds, rate);
  }
  {
    tavri::PulseBackend pulse;
    MeasureBackend("pulse", pulse, seconds, rate);
  }
  MeasureParec(seconds, rate);
  return 0;
}
