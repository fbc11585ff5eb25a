#pragma once
// A sound source on a PulseAudio-protocol server (PulseAudio itself, or
// PipeWire through pipewire-pulse): one source of the server, or its default
// source, recorded as 16-bit mono at the rate asked for. The server converts
// from the source's own format and rate.
//
// Result codes, as PortAudioBackend's: no server answering ->
// MMSYSERR_NODRIVER; the source does not exist -> MMSYSERR_BADDEVICEID;
// source busy -> MMSYSERR_ALLOCATED; rate or format refused ->
// WAVERR_BADFORMAT; out of memory -> MMSYSERR_NOMEM; anything else (a
// server that does not answer within ServerTimeout) -> MMSYSERR_ERROR.
//
// Threads: libpulse's threaded main loop runs on a thread of its own for the
// backend's whole life; it delivers the samples to the sink (no allocation,
// nothing waited for but the loop's own lock, which the user-interface
// thread holds only for short non-blocking calls). A chosen source that is
// removed, or a server that goes away (its connection closes), is reported
// to the sink once as MIDIERR_NODEVICE; the default source follows the
// server's default instead. Every wait for the server is bounded by
// ServerTimeout and ends at once when the connection is lost, so Stop and
// Close never hang on a dead server.
//
// Sources coming and going: on every connection the backend subscribes to
// the server's source and server events. After each, it fetches the list of
// sources again in the background; while subscribed, ListSources answers
// from the last list fetched after the last event, without asking the
// server. WatchSources() tells the owner when sources were added or removed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/WaveBackend.h"

struct pa_context;
struct pa_operation;
struct pa_sample_spec;
struct pa_stream;
struct pa_threaded_mainloop;

namespace tavri {

class PulseBackend final : public WaveBackend {
 public:
  // Samples the server gathers before it sends them (its fragment size).
  static constexpr std::chrono::milliseconds FragmentLength{10};
  // Longest wait for an answer of the server.
  static constexpr std::chrono::milliseconds ServerTimeout{2000};

  struct SourceInfo {
    std::string name;         // the server's identifier, e.g. "tone.monitor"
    std::string description;  // for people, e.g. "Monitor of Null Output"
  };

  // What CheckAvailability() last learnt of the server.
  enum class Availability {
    Unknown,      // no answer yet
    None,         // no server, or neither the chosen nor a default source
    Chosen,       // the chosen source (or, with none chosen, the default) exists
    DefaultOnly,  // a source was chosen and is gone; the default exists
  };

  // Records from `source` (a source name; empty: the server's default).
  // Connects to nothing yet.
  explicit PulseBackend(std::string source = {});
  ~PulseBackend() override;
  PulseBackend(const PulseBackend&) = delete;
  PulseBackend& operator=(const PulseBackend&) = delete;

  // Records from `source` from the next Open on; MMSYSERR_ALLOCATED (and no
  // change) while a stream is open.
  [[nodiscard]] MMRESULT SetSource(std::string source);
  const std::string& Source() const { return source_; }

  // Whether a server answers; connects if need be (waits up to ServerTimeout).
  [[nodiscard]] bool Connect();

  // The server's sources in its own order (monitors of sinks included) and
  // the name of its default source. False, with both emptied, if no server
  // answers.
  [[nodiscard]] bool ListSources(std::vector<SourceInfo>& sources, std::string& defaultSource);

  // `changed` is called each time the server has reported sources added or
  // removed, once the list after the change is known (so that ListSources
  // then answers at once). Called on the loop's thread with the loop's lock
  // held: it must only signal, never call the backend. Reports nothing
  // while no connection is up (a lost server is told to the sink of an open
  // stream). Replaces an earlier `changed`.
  void WatchSources(std::function<void()> changed);

  // Never waits: returns what the server last said, and asks it again in
  // the background (connecting anew after a loss). Meant to be called
  // periodically after a loss, until it says Chosen or DefaultOnly.
  [[nodiscard]] Availability CheckAvailability();

  MMRESULT Query(std::uint32_t rate) override;
  MMRESULT Open(std::uint32_t rate, CaptureSink& sink) override;
  // MIDIERR_NODEVICE once the stream has failed.
  MMRESULT Start() override;
  void Stop() override;
  void Close() override;
  std::uint32_t NowMs() const override;

 private:
  struct Survey;

  // All private members below run with the loop's lock held.
  bool ConnectLocked();
  // The capture format at `rate`, and a connection to the server; else the
  // result code that says why not.
  MMRESULT ReachServer(std::uint32_t rate, pa_sample_spec& format);
  // Waits (bounded) for an operation to end and releases it; true if it was
  // carried out. One left unanswered is cancelled: its callback never runs.
  bool Await(pa_operation* op);
  void StartConnecting();
  bool ContextReady() const;
  bool ContextGone() const;
  // Waits for `done` (re-checked on every wake-up of the loop) until the
  // deadline; false on time-out.
  template <class Done>
  bool WaitUntil(Done&& done, std::chrono::steady_clock::time_point deadline);
  void StartSurvey();
  void FinishSurvey(Survey& survey);  // on the loop's thread
  // Whether the last complete survey still holds: subscribed since before
  // it started, and no event since.
  bool SurveyCurrent() const;
  void FailStream();
  // Forgets what the server said about availability (a survey in flight
  // included): the source or the server's state has changed since.
  void ForgetAvailability();
  void DropStream();

  static void OnContextState(pa_context* context, void* self);
  static void OnSubscribed(pa_context* context, int success, void* self);
  // A subscribed event (libpulse's event type: facility and kind).
  void OnServerEvent(pa_context* context, unsigned int event);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnRead(pa_stream* stream, std::size_t bytes, void* self);

  std::string source_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  CaptureSink* sink_ = nullptr;
  bool running_ = false;  // samples go to the sink
  bool failed_ = false;   // failure reported to the sink
  bool lost_ = false;     // the last stream failed and was closed

  // Server surveys (default source and source list) for ListSources and
  // CheckAvailability; the one in flight, and the last complete one.
  std::unique_ptr<Survey> survey_;
  std::vector<SourceInfo> surveyedSources_;
  std::string surveyedDefault_;
  std::uint64_t surveys_ = 0;  // complete surveys so far
  Availability availability_ = Availability::Unknown;
  std::uint64_t availabilityEpoch_ = 0;  // bumped by ForgetAvailability()

  // Events of the present connection (all on the loop's thread).
  bool subscribed_ = false;          // the server confirmed the subscription
  std::uint64_t events_ = 0;         // source and server events so far, and
                                     // subscription confirmations
  std::uint64_t surveyedAt_ = 0;     // events_ when the last complete survey began
  bool surveyedSubscribed_ = false;  // subscribed_ when it began
  bool sourcesChanged_ = false;      // sources added or removed, not yet told
  std::function<void()> watcher_;    // WatchSources()
};

}  // namespace tavri
