/*
 * Records 16-bit mono from a PulseAudio server through libpulse's threaded main loop, and keeps a
 * cached picture of the server's sources. Public calls take the loop's lock through Locked, start
 * or reuse a context, and block in WaitUntil, which re-checks its condition each time a callback
 * or a deadline timer signals the loop. On the loop's thread, context, subscription and source
 * events bump events_ and start a Survey, which fetches the default source, then the source list,
 * and hands both to FinishSurvey. FinishSurvey stores them, recomputes availability unless
 * ForgetAvailability intervened, and tells the watcher of added or removed sources once the list
 * is current. Streams go Open, Start, Stop, Close, and a failure after Open reaches the sink once
 * through FailStream.
 */
#include "platform/audio/PulseBackend.h"

#include <pulse/pulseaudio.h>

#include <utility>

#include "platform/audio/MonotonicClock.h"

namespace tavri {

namespace {

using Clock = std::chrono::steady_clock;

// The name the server gives its default source in every lookup.
constexpr const char* DefaultSourceName = "@DEFAULT_SOURCE@";

// Maps libpulse error codes onto the MMRESULT codes callers expect: unreachable or incompatible
// servers give NODRIVER, a missing entity BADDEVICEID, existing, busy or denied ALLOCATED, invalid
// or unsupported arguments BADFORMAT, and any code not listed MMSYSERR_ERROR.
MMRESULT FromPulse(int error) {
  switch (error) {
    case PA_OK: return MMSYSERR_NOERROR;
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_CONNECTIONTERMINATED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_NOTIMPLEMENTED:
    case PA_ERR_VERSION: return MMSYSERR_NODRIVER;
    case PA_ERR_NOENTITY: return MMSYSERR_BADDEVICEID;
    case PA_ERR_EXIST:
    case PA_ERR_BUSY:
    case PA_ERR_ACCESS: return MMSYSERR_ALLOCATED;
    case PA_ERR_INVALID:
    case PA_ERR_NOTSUPPORTED: return WAVERR_BADFORMAT;
    default: return MMSYSERR_ERROR;
  }
}

// The loop's lock for one scope.
class Locked {
 public:
  // Locks in the constructor and unlocks in the destructor, so every return path of a public
  // method releases the loop; copying is deleted so each lock is released exactly once.
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

// Wakes every waiter on the loop; the callback of operations waited for.
void WakeWaiters(pa_threaded_mainloop* loop) {
  // The 0 means the signal does not wait for a woken thread to accept it.
  pa_threaded_mainloop_signal(loop, 0);
}

}  // namespace

// One survey of the server: its default source, then its list of sources.
struct PulseBackend::Survey {
  PulseBackend* backend;
  std::uint64_t epoch;   // the backend's availability epoch at the start
  std::uint64_t events;  // the backend's event count at the start
  bool subscribed;       // whether it was subscribed at the start
  // Filled one entry at a time by OnSource and moved out by FinishSurvey.
  std::vector<SourceInfo> sources;
  std::string defaultSource;

  // First step of a survey: keeps the default source name (left empty if the server reports none),
  // then queues the list request with the same Survey as its data, so the Survey must live until
  // OnSource's final call.
  static void OnServer(pa_context* context, const pa_server_info* info, void* opaque) {
    auto* survey = static_cast<Survey*>(opaque);
    if (info != nullptr && info->default_source_name != nullptr) {
      survey->defaultSource = info->default_source_name;
    }
    if (pa_operation* op = pa_context_get_source_info_list(context, &Survey::OnSource, survey)) {
      pa_operation_unref(op);
    }
  }

  // Called once per source with eol 0, then once more with eol nonzero (end of list or an error),
  // and that final call completes the survey; a source without a description is listed under its
  // name.
  static void OnSource(pa_context*, const pa_source_info* info, int eol, void* opaque) {
    auto* survey = static_cast<Survey*>(opaque);
    if (eol == 0 && info != nullptr) {
      survey->sources.push_back({info->name, info->description != nullptr ? info->description : info->name});
      return;
    }
    // FinishSurvey resets survey_, destroying this Survey, so it must not be touched afterwards.
    survey->backend->FinishSurvey(*survey);
  }
};

// The loop thread starts at once; no context exists until a call needs the server.
PulseBackend::PulseBackend(std::string source) : source_(std::move(source)) {
  loop_ = pa_threaded_mainloop_new();
  pa_threaded_mainloop_start(loop_);
}

// Closes any stream first; callbacks are detached under the lock so the context's last state
// changes cannot reach this object, and the loop is stopped only after the lock is released, since
// pa_threaded_mainloop_stop must not be called with it held.
PulseBackend::~PulseBackend() {
  Close();
  {
    const Locked lock(loop_);
    if (context_ != nullptr) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_set_subscribe_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

// Checked before locking; bumping the epoch keeps a survey in flight from judging availability for
// the old source.
MMRESULT PulseBackend::SetSource(std::string source) {
  if (stream_ != nullptr) {
    return MMSYSERR_ALLOCATED;
  }
  const Locked lock(loop_);
  source_ = std::move(source);
  ForgetAvailability();
  return MMSYSERR_NOERROR;
}

bool PulseBackend::ContextReady() const {
  return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// No context, or one not connecting or ready (unconnected, failed or terminated), counts as gone.
bool PulseBackend::ContextGone() const {
  return context_ == nullptr || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
}

// Reuses a context that is connecting or ready; a dead one is released with its callbacks cleared
// first so nothing it still reports reaches this object. Returns without waiting: OnContextState
// signals progress.
void PulseBackend::StartConnecting() {
  if (context_ != nullptr) {
    if (!ContextGone()) {
      return;  // ready, or on its way
    }
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_unref(context_);
    context_ = nullptr;
    survey_.reset();  // its operations died with the connection
  }
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "tavri");
  context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Tavri", properties);
  pa_proplist_free(properties);
  // A failed creation leaves context_ null, which ContextGone reports as no server.
  if (context_ == nullptr) {
    return;
  }
  // Subscription is per connection; OnSubscribed sets it again for the new context.
  subscribed_ = false;
  ++events_;  // nothing surveyed before holds for the new connection
  pa_context_set_state_callback(context_, &PulseBackend::OnContextState, this);
  pa_context_set_subscribe_callback(
      context_,
      [](pa_context* context, pa_subscription_event_type_t event, std::uint32_t, void* self) {
        static_cast<PulseBackend*>(self)->OnServerEvent(context, event);
      },
      this);
  // Never starts a server: no answer means there is none.
  pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
}

// Needs the lock held: pa_threaded_mainloop_wait releases it while sleeping and retakes it before
// done() is checked again. Wake-ups for unrelated signals simply re-check, and the timer
// guarantees one near the deadline even if no callback signals.
template <class Done>
bool PulseBackend::WaitUntil(Done&& done, Clock::time_point deadline) {
  // A timer wakes the waiter at the deadline, should nothing else.
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
  timeval at{};
  pa_gettimeofday(&at);
  // A deadline already past gives a zero offset, so the timer fires at once; the loop's exit is
  // still decided by steady_clock.
  pa_timeval_add(&at, static_cast<pa_usec_t>(std::max<std::int64_t>(left.count(), 0)));
  pa_time_event* timer = api->time_new(
      api, &at,
      [](pa_mainloop_api*, pa_time_event*, const timeval*, void* loop) {
        WakeWaiters(static_cast<pa_threaded_mainloop*>(loop));
      },
      loop_);
  bool met = done();
  while (!met && Clock::now() < deadline) {
    pa_threaded_mainloop_wait(loop_);
    met = done();
  }
  // Freed while the lock is still held, as calls into the loop from other threads require.
  api->time_free(timer);
  return met;
}

// done() is checked before any wait, so a context already ready returns at once; otherwise it
// waits until ready or failed, or ServerTimeout.
bool PulseBackend::ConnectLocked() {
  StartConnecting();
  const auto deadline = Clock::now() + ServerTimeout;
  WaitUntil([this] { return ContextReady() || ContextGone(); }, deadline);
  return ContextReady();
}

bool PulseBackend::Connect() {
  const Locked lock(loop_);
  return ConnectLocked();
}

// At most one survey runs at a time. The snapshot of epoch, event count and subscription lets
// FinishSurvey judge the result against what happened while it ran. If the request cannot be
// queued the Survey is discarded.
void PulseBackend::StartSurvey() {
  if (survey_ != nullptr || !ContextReady()) {
    return;
  }
  survey_ = std::make_unique<Survey>(this, availabilityEpoch_, events_, subscribed_);
  if (pa_operation* op = pa_context_get_server_info(context_, &Survey::OnServer, survey_.get())) {
    pa_operation_unref(op);
  } else {
    survey_.reset();
  }
}

// Runs on the loop's thread from OnSource. The list is labelled with the event count from when the
// survey began, not ended, so an event during it leaves the list stale for SurveyCurrent.
void PulseBackend::FinishSurvey(Survey& survey) {
  surveyedSources_ = std::move(survey.sources);
  surveyedDefault_ = std::move(survey.defaultSource);
  surveyedAt_ = survey.events;
  surveyedSubscribed_ = survey.subscribed;
  ++surveys_;
  auto exists = [this](const std::string& name) {
    for (const SourceInfo& source : surveyedSources_) {
      if (source.name == name) {
        return true;
      }
    }
    return false;
  };
  const bool defaultExists = !surveyedDefault_.empty() && exists(surveyedDefault_);
  // A survey begun before a change says nothing about availability.
  if (survey.epoch == availabilityEpoch_) {
    // Example: source_ "mic" absent from the list while the default is present gives DefaultOnly;
    // with source_ empty the chosen source is the default itself, so only Chosen or None.
    const bool chosenExists = source_.empty() ? defaultExists : exists(source_);
    availability_ = chosenExists    ? Availability::Chosen
                    : defaultExists ? Availability::DefaultOnly
                                    : Availability::None;
  }
  survey_.reset();  // `survey` with it
  if (subscribed_ && !SurveyCurrent()) {
    StartSurvey();  // an event came meanwhile: the list may be out of date
  } else if (sourcesChanged_ && SurveyCurrent()) {
    sourcesChanged_ = false;
    if (watcher_) {
      watcher_();
    }
  }
  // Wakes ListSources, which waits for surveys_ to grow.
  WakeWaiters(loop_);
}

bool PulseBackend::SurveyCurrent() const {
  // Example: a survey begun at events_ 5 while subscribed; a source event makes events_ 6, so the
  // list stops being current until a survey begun at 6 completes.
  return subscribed_ && surveyedSubscribed_ && surveys_ > 0 && surveyedAt_ == events_;
}

void PulseBackend::WatchSources(std::function<void()> changed) {
  const Locked lock(loop_);
  watcher_ = std::move(changed);
}

bool PulseBackend::ListSources(std::vector<SourceInfo>& sources, std::string& defaultSource) {
  // Cleared before locking so every failure returns both empty.
  sources.clear();
  defaultSource.clear();
  const Locked lock(loop_);
  if (!ConnectLocked()) {
    return false;
  }
  if (SurveyCurrent()) {
    sources = surveyedSources_;
    defaultSource = surveyedDefault_;
    return true;
  }
  // A survey already in flight may predate a change: wait for a fresh one.
  const std::uint64_t before = surveys_ + (survey_ != nullptr ? 1 : 0);
  const auto deadline = Clock::now() + ServerTimeout;
  const bool surveyed = WaitUntil(
      [&] {
        // Starts a survey whenever none is in flight, including after a reconnect dropped one;
        // otherwise does nothing.
        StartSurvey();
        return surveys_ > before || ContextGone();
      },
      deadline);
  // A connection lost mid-wait ends the wait with surveys_ unchanged, giving false.
  if (!surveyed || surveys_ <= before) {
    return false;
  }
  sources = surveyedSources_;
  defaultSource = surveyedDefault_;
  return true;
}

// Only queues work. With no context, or one never connected, the previous answer stands; a failed
// or terminated one means the server went away, so None. A live context gets a fresh survey, whose
// FinishSurvey updates the answer for a later call.
PulseBackend::Availability PulseBackend::CheckAvailability() {
  const Locked lock(loop_);
  if (ContextGone()) {
    if (context_ != nullptr && pa_context_get_state(context_) != PA_CONTEXT_UNCONNECTED) {
      availability_ = Availability::None;
    }
    StartConnecting();
  } else {
    StartSurvey();
  }
  return availability_;
}

MMRESULT PulseBackend::ReachServer(std::uint32_t rate, pa_sample_spec& format) {
  // Validated before connecting, so a rate such as 0 gives WAVERR_BADFORMAT without touching the
  // server.
  format = pa_sample_spec{PA_SAMPLE_S16LE, rate, 1};
  if (pa_sample_spec_valid(&format) == 0) {
    return WAVERR_BADFORMAT;
  }
  return ConnectLocked() ? MMSYSERR_NOERROR : MMSYSERR_NODRIVER;
}

// For operations whose callbacks signal the loop; a dying context ends the wait at once.
// Cancelling a still-running one detaches its callback, which matters because callers pass data on
// their stack.
bool PulseBackend::Await(pa_operation* op) {
  WaitUntil([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING || ContextGone(); },
            Clock::now() + ServerTimeout);
  const pa_operation_state_t state = pa_operation_get_state(op);
  if (state == PA_OPERATION_RUNNING) {
    pa_operation_cancel(op);  // its callback is never called now
  }
  pa_operation_unref(op);
  return state == PA_OPERATION_DONE;
}

MMRESULT PulseBackend::Query(std::uint32_t rate) {
  const Locked lock(loop_);
  pa_sample_spec format;
  // ReachServer's non-zero result is the failure itself.
  if (const MMRESULT unreachable = ReachServer(rate, format)) {
    return unreachable;
  }
  // The source must exist; any valid rate can be recorded from it.
  struct Lookup {
    pa_threaded_mainloop* loop;
    bool found = false;
  } lookup{loop_};
  pa_operation* op = pa_context_get_source_info_by_name(
      context_, source_.empty() ? DefaultSourceName : source_.c_str(),
      [](pa_context*, const pa_source_info* info, int eol, void* opaque) {
        auto* result = static_cast<Lookup*>(opaque);
        // found stays true across the end-of-list call that follows a found source; each call
        // wakes the waiter.
        result->found = result->found || (eol == 0 && info != nullptr);
        WakeWaiters(result->loop);
      },
      &lookup);
  if (op == nullptr) {
    return FromPulse(pa_context_errno(context_));
  }
  const bool answered = Await(op);
  // A lost connection outranks a timeout, so a dead server gives NODRIVER rather than ERROR.
  if (ContextGone()) {
    return MMSYSERR_NODRIVER;
  }
  if (!answered) {
    return MMSYSERR_ERROR;
  }
  return lookup.found ? MMSYSERR_NOERROR : MMSYSERR_BADDEVICEID;
}

MMRESULT PulseBackend::Open(std::uint32_t rate, CaptureSink& sink) {
  if (stream_ != nullptr) {
    return MMSYSERR_ALLOCATED;
  }
  const Locked lock(loop_);
  pa_sample_spec format;
  if (const MMRESULT unreachable = ReachServer(rate, format)) {
    return unreachable;
  }
  pa_stream* stream = pa_stream_new(context_, "Tavri capture", &format, nullptr);
  if (stream == nullptr) {
    return FromPulse(pa_context_errno(context_));
  }
  // stream_ is set before connecting so OnStreamState recognises the stream and DropStream can
  // clean it up; sink_ stays null, so FailStream reports nothing during opening.
  stream_ = stream;
  running_ = false;
  failed_ = false;
  lost_ = false;
  pa_stream_set_state_callback(stream, &PulseBackend::OnStreamState, this);
  pa_stream_set_read_callback(stream, &PulseBackend::OnRead, this);

  // -1 fields leave those sizes to the server; fragsize is FragmentLength of audio. Example: at
  // 48000 Hz mono 16-bit, 10 ms is 480 samples, 960 bytes.
  pa_buffer_attr buffering{};
  buffering.maxlength = static_cast<std::uint32_t>(-1);
  buffering.tlength = buffering.prebuf = buffering.minreq = static_cast<std::uint32_t>(-1);
  buffering.fragsize = static_cast<std::uint32_t>(
      pa_usec_to_bytes(std::chrono::duration_cast<std::chrono::microseconds>(FragmentLength).count(), &format));
  // A chosen source that goes away ends the stream; the default follows the
  // server's default source.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                                    (source_.empty() ? 0 : PA_STREAM_DONT_MOVE));
  if (pa_stream_connect_record(stream, source_.empty() ? nullptr : source_.c_str(), &buffering, flags) < 0) {
    const MMRESULT code = FromPulse(pa_context_errno(context_));
    DropStream();
    return code;
  }
  // OnStreamState signals each state change, ending the wait at READY, failure or the context's
  // loss.
  const bool settled = WaitUntil(
      [&] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state) || ContextGone();
      },
      Clock::now() + ServerTimeout);
  if (pa_stream_get_state(stream) == PA_STREAM_READY && !ContextGone()) {
    sink_ = &sink;  // from now on failures are the sink's to hear
    return MMSYSERR_NOERROR;
  }
  // A lost context wins; a stream that failed in time takes the context's last error; a timeout
  // gives MMSYSERR_ERROR.
  const MMRESULT code = ContextGone() ? MMSYSERR_NODRIVER
                        : settled     ? FromPulse(pa_context_errno(context_))
                                      : MMSYSERR_ERROR;
  DropStream();
  // The context's last error may be PA_OK, which must not report success for a failed open.
  return code == MMSYSERR_NOERROR ? MMSYSERR_ERROR : code;
}

MMRESULT PulseBackend::Start() {
  if (stream_ == nullptr) {
    // lost_ tells a stream that failed and was closed apart from one never opened.
    return lost_ ? MIDIERR_NODEVICE : MMSYSERR_INVALHANDLE;
  }
  const Locked lock(loop_);
  if (failed_ || ContextGone()) {
    return MIDIERR_NODEVICE;
  }
  if (running_) {
    return MMSYSERR_NOERROR;
  }
  // What the server held back while the stream was stopped is not recorded.
  if (pa_operation* flushed = pa_stream_flush(stream_, nullptr, nullptr)) {
    pa_operation_unref(flushed);
  }
  // The uncork is awaited, so running_ turns true only after the server has carried it out.
  pa_operation* op = pa_stream_cork(
      stream_, 0, [](pa_stream*, int, void* loop) { WakeWaiters(static_cast<pa_threaded_mainloop*>(loop)); }, loop_);
  if (op == nullptr) {
    return MIDIERR_NODEVICE;
  }
  const bool done = Await(op);
  if (failed_ || ContextGone()) {
    return MIDIERR_NODEVICE;
  }
  if (!done) {
    return MMSYSERR_ERROR;
  }
  // The only place running_ becomes true, which is what lets OnRead deliver.
  running_ = true;
  return MMSYSERR_NOERROR;
}

void PulseBackend::Stop() {
  if (stream_ == nullptr) {
    return;
  }
  // The read callback runs under the loop's lock and delivers only while
  // running_: once the lock is released here the sink is not called again,
  // and the lock makes what it wrote visible.
  const Locked lock(loop_);
  running_ = false;
  if (!failed_ && !ContextGone() && pa_stream_get_state(stream_) == PA_STREAM_READY) {
    if (pa_operation* op = pa_stream_cork(stream_, 1, nullptr, nullptr)) {
      pa_operation_unref(op);  // not waited for: the server may be gone
    }
  }
}

void PulseBackend::Close() {
  if (stream_ == nullptr) {
    return;
  }
  // Stop takes and releases the lock itself; the lock is then taken again to record whether this
  // stream had failed before dropping it.
  Stop();
  const Locked lock(loop_);
  lost_ = failed_;
  DropStream();
}

// Callbacks are cleared first so the disconnect's state change never reaches OnStreamState; only a
// live stream on a live context is disconnected.
void PulseBackend::DropStream() {
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_set_read_callback(stream_, nullptr, nullptr);
  if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)) && !ContextGone()) {
    pa_stream_disconnect(stream_);
  }
  pa_stream_unref(stream_);
  stream_ = nullptr;
  sink_ = nullptr;
  running_ = false;
}

void PulseBackend::ForgetAvailability() {
  availability_ = Availability::Unknown;
  ++availabilityEpoch_;
}

void PulseBackend::FailStream() {
  // Reports once per stream: failed_ blocks repeats, and before Open sets sink_ nothing is told;
  // availability is reset since the source or server may be gone.
  if (sink_ != nullptr && !failed_) {
    failed_ = true;
    ForgetAvailability();
    running_ = false;
    sink_->Fail(MIDIERR_NODEVICE);
  }
}

std::uint32_t PulseBackend::NowMs() const {
  return MonotonicMs();
}

// On READY subscribes to source and server events; on failure or termination clears the
// subscription and pending change and fails an open stream. Every change wakes waiters, which ends
// ConnectLocked's wait.
void PulseBackend::OnContextState(pa_context* context, void* opaque) {
  auto& self = *static_cast<PulseBackend*>(opaque);
  const pa_context_state_t state = pa_context_get_state(context);
  if (state == PA_CONTEXT_READY) {
    const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation* op = pa_context_subscribe(context, mask, &PulseBackend::OnSubscribed, &self)) {
      pa_operation_unref(op);
    }
  } else if (!PA_CONTEXT_IS_GOOD(state)) {
    self.subscribed_ = false;
    self.sourcesChanged_ = false;
    self.FailStream();  // the server has gone
  }
  WakeWaiters(self.loop_);
}

void PulseBackend::OnSubscribed(pa_context* context, int success, void* opaque) {
  auto& self = *static_cast<PulseBackend*>(opaque);
  if (context != self.context_ || success == 0) {
    return;  // an earlier connection's, or refused: every list is asked for
  }
  self.subscribed_ = true;
  ++self.events_;  // lists fetched before now may miss an event
  self.StartSurvey();
}

// Reached through the lambda registered in StartConnecting. A source CHANGE bumps events_ and
// resurveys but does not notify the watcher.
void PulseBackend::OnServerEvent(pa_context* context, unsigned int event) {
  const unsigned int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
  const unsigned int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
  if (context != context_ || (facility != PA_SUBSCRIPTION_EVENT_SOURCE && facility != PA_SUBSCRIPTION_EVENT_SERVER)) {
    return;
  }
  ++events_;
  if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && type != PA_SUBSCRIPTION_EVENT_CHANGE) {
    sourcesChanged_ = true;  // added or removed: the watcher is told
  }
  // A survey in flight began before this event; FinishSurvey starts another.
  StartSurvey();
}

void PulseBackend::OnStreamState(pa_stream* stream, void* opaque) {
  auto& self = *static_cast<PulseBackend*>(opaque);
  // The stream_ comparison ignores callbacks of a stream no longer current.
  if (stream == self.stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
    self.FailStream();  // the source has gone (or the server with it)
  }
  WakeWaiters(self.loop_);
}

// Drains all readable data in one call; each peeked fragment, hole included, is dropped before the
// next peek. Data arriving while corked or after Stop is consumed but not delivered. Example: a
// 960-byte fragment gives 480 samples.
void PulseBackend::OnRead(pa_stream* stream, std::size_t, void* opaque) {
  auto& self = *static_cast<PulseBackend*>(opaque);
  const void* data = nullptr;
  std::size_t bytes = 0;
  while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0) {
    // Zero bytes means nothing is buffered, and pa_stream_drop must not be called then.
    if (bytes == 0) {
      break;
    }
    // A hole (data null) is time the server has no samples for: skipped.
    if (data != nullptr && self.running_) {
      self.sink_->Capture(static_cast<const std::int16_t*>(data), bytes / sizeof(std::int16_t));
    }
    pa_stream_drop(stream);
  }
}

}  // namespace tavri
