#include "capture/CaptureLifecycle.h"

namespace tavri {

CaptureLifecycle::CaptureLifecycle(AnalyserState& state, WaveIn& waveIn, WaveDev& waveDev,
                                   WaveMessageSink& receiver, CaptureWindowPorts& ports)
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
  const MMRESULT result =
      waveDev_.OpenWaveIn(&receiver_, &waveDev_.WaveInHandle, state_.SampleRate);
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
  if (result != MMSYSERR_NOERROR) {
    Fail(result);
  }
}

void CaptureLifecycle::MMWimClose(const WaveMessage&) {
  // A rate change still pending when the window closed must not reopen the
  // device after the ring has been freed.
  if (!state_.Restarting || state_.Closing) {
    return;
  }
  state_.Restarting = false;
  OpenDevice();
}

void CaptureLifecycle::SamplerateChange() {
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
  if (state_.Closing) {
    return;
  }
  Fail(code);
}

}  // namespace tavri
