#pragma once
// The keyboard of the main window and the settings window. Every key of the
// main window stands for one of its controls and acts through it exactly as
// a click does (a disabled control ignores its key too); Ctrl+S first
// freezes a running display, which enables the save button:
//
//   Ctrl+Q          close the main window (the orderly close: device shut,
//                   settings written)
//   Space           freeze button
//   Ctrl+S          freeze button if the display runs, then save button
//                   (a snapshot of the frozen display)
//   Ctrl+O          open button (a saved picture in the viewer)
//   Ctrl+, and F2   settings button
//   F1              the link panel: the maker's web page
//   1, 2, 3         spectrum, waveform, sonagraph button
//   F, C            FSK and CW tracking buttons
//
// Escape closes (hides) the settings window. The toolbar buttons' hints
// name their keys after the built text, as "Settings (Ctrl+,)".
//
// The keys work while their window is the active one, wherever the focus is
// (window-wide shortcuts).

namespace tavri {

class TForm1;
class TForm2;

void InstallKeyboard(TForm1& form1, TForm2& form2);

}  // namespace tavri
