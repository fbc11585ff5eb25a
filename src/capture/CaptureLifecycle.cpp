#include "capture/CaptureLifecycle.h"

namespace tavri {

CaptureLifecycle::CaptureLifecycle(AnalyserState& state, WaveIn& waveIn, WaveDev& waveDev, WaveMessageSink& receiver,
                                   CaptureWindowPorts& ports)
    : state_(state), waveIn_(waveIn), waveDev_(waveDev), receiver_(receiver), ports_(ports) {}

void CaptureLifecycle::Fail(MMRESULT code) {
  ports_.ShowDeviceError(code);
  ports_.CloseMainWindow();
}

void CaptureLifecycle::DriverGetSampleRate() {
  for (auto rate = SampleRateTable.rbegin(); rate != SampleRateTable.rend(); ++rate) {
    ports_.EnableRateButton(*rate, false);
  }
  for (const std::uint32_t rate : SampleRateTable) {
    if (waveDev_.QueryWaveIn(&receiver_, &waveDev_.WaveInHandle, rate) == MMSYSERR_NOERROR) {
      ports_.EnableRateButton(rate, true);
    }
  }
  waveDev_.WaveInHandle = 0;
}

MMRESULT CaptureLifecycle::OpenDevice() {
  const MMRESULT result = waveDev_.OpenWaveIn(&receiver_, &waveDev_.WaveInHandle, state_.SampleRate);
  if (result != MMSYSERR_NOERROR) {
    openFailing_ = true;
    Fail(result);
    openFailing_ = false;
  } else {
    everOpened_ = true;
  }
  return result;
}

void CaptureLifecycle::MMWimOpen(const WaveMessage& message) {
  // A device whose open notification arrives after the close query must not
  // get the ring: the close has run or is about to, and frees it.
  if (state_.Closing) {
    return;
  }
  // Nor a device closed again before its open notification arrived (a
  // suspension, or the reopen after it, came first).
  if (suspended_ || message.device != waveDev_.WaveInHandle) {
    return;
  }
  MMRESULT result = MMSYSERR_NOERROR;
  for (WaveHeader* header : waveDev_.CaptureHeaders) {
    result = waveIn_.waveInPrepareHeader(waveDev_.WaveInHandle, header, WaveHeaderSize);
  }
  if (result != MMSYSERR_NOERROR) {
    Fail(result);
    return;
  }
  for (WaveHeader* header : waveDev_.CaptureHeaders) {
    result = waveIn_.waveInAddBuffer(message.device, header, WaveHeaderSize);
  }
  if (result != MMSYSERR_NOERROR) {
    Fail(result);
    return;
  }
  ports_.PerformanceReset();
  result = waveIn_.waveInStart(message.device);
  if (result == MIDIERR_NODEVICE) {
    DeviceFailed(result);  // gone again between the open and the start
  } else if (result != MMSYSERR_NOERROR) {
    Fail(result);
  }
}

void CaptureLifecycle::MMWimClose(const WaveMessage&) {
  // The close of a suspension: the headers it handed back have been passed
  // over, and nothing is reopened here.
  if (quietCloses_ > 0) {
    --quietCloses_;
    state_.Restarting = false;
    return;
  }
  // A rate change still pending when the window closed must not reopen the
  // device after the ring has been freed.
  if (!state_.Restarting || state_.Closing) {
    return;
  }
  state_.Restarting = false;
  OpenDevice();
}

void CaptureLifecycle::SamplerateChange() {
  if (suspended_) {
    ports_.GetValues();
    ports_.DisplayCursorValue();
    return;
  }
  if (waveDev_.WaveInHandle == 0) {
    return;
  }
  ports_.PerformanceReset();
  waveIn_.waveInReset(waveDev_.WaveInHandle);
  MMRESULT result = MMSYSERR_NOERROR;
  for (WaveHeader* header : waveDev_.CaptureHeaders) {
    result = waveIn_.waveInUnprepareHeader(waveDev_.WaveInHandle, header, WaveHeaderSize);
  }
  if (result != MMSYSERR_NOERROR) {
    Fail(result);
    return;
  }
  state_.Restarting = true;
  ports_.GetValues();
  waveIn_.waveInClose(waveDev_.WaveInHandle);
  ports_.DisplayCursorValue();
}

void CaptureLifecycle::FormCloseQuery() {
  ports_.PressFreeze();
  state_.Closing = true;
}

void CaptureLifecycle::FormClose() {
  if (suspended_) {
    waveDev_.FreeWaveBuffers();
    ports_.WriteSpecData();
    return;
  }
  waveIn_.waveInReset(waveDev_.WaveInHandle);
  MMRESULT result = MMSYSERR_NOERROR;
  for (WaveHeader* header : waveDev_.CaptureHeaders) {
    result = waveIn_.waveInUnprepareHeader(waveDev_.WaveInHandle, header, WaveHeaderSize);
  }
  if (result != MMSYSERR_NOERROR && everOpened_) {
    ports_.ShowDeviceError(result);
  }
  waveIn_.waveInClose(waveDev_.WaveInHandle);
  waveDev_.FreeWaveBuffers();
  ports_.WriteSpecData();
}

void CaptureLifecycle::DeviceFailed(MMRESULT code) {
  if (state_.Closing || suspended_) {
    return;
  }
  if (ShutDevice() != MMSYSERR_NOERROR) {
    Fail(code);
    return;
  }
  suspended_ = true;
  inputLost_ = true;
  ports_.ShowInputLost(true);
}

MMRESULT CaptureLifecycle::ShutDevice() {
  ports_.PerformanceReset();
  waveIn_.waveInReset(waveDev_.WaveInHandle);
  MMRESULT result = MMSYSERR_NOERROR;
  for (WaveHeader* header : waveDev_.CaptureHeaders) {
    result = waveIn_.waveInUnprepareHeader(waveDev_.WaveInHandle, header, WaveHeaderSize);
  }
  if (result != MMSYSERR_NOERROR) {
    return result;
  }
  // The headers the reset handed back are still queued as notifications:
  // Restarting keeps them from being processed or queued again until this
  // close's notification arrives.
  state_.Restarting = true;
  if (waveIn_.waveInClose(waveDev_.WaveInHandle) == MMSYSERR_NOERROR) {
    ++quietCloses_;
  }
  return MMSYSERR_NOERROR;
}

void CaptureLifecycle::SuspendCapture() {
  if (suspended_ || waveDev_.WaveInHandle == 0 || state_.Closing) {
    return;
  }
  if (const MMRESULT result = ShutDevice(); result != MMSYSERR_NOERROR) {
    Fail(result);
    return;
  }
  suspended_ = true;
}

MMRESULT CaptureLifecycle::ResumeCapture() {
  if (!suspended_ || state_.Closing) {
    return MMSYSERR_ERROR;
  }
  const MMRESULT result = waveDev_.OpenWaveIn(&receiver_, &waveDev_.WaveInHandle, state_.SampleRate);
  if (result != MMSYSERR_NOERROR) {
    return result;
  }
  suspended_ = false;
  if (inputLost_) {
    inputLost_ = false;
    ports_.ShowInputLost(false);
  }
  return result;
}

}  // namespace tavri
