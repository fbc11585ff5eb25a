#pragma once
// The settings of a first run (no configuration file), applied to the two
// windows in start-up order: cursors at 50 and 100, gains 1, spectrum mode
// at 8000 Hz with bandwidth 4000 in every mode's memory, main window 200
// high, the 8 kHz button checked (which runs the rate handler), the refresh
// regime from the speed controls, averaging cleared, freeze released, and
// the scales computed. No mode switch runs: the cursor strip keeps its built
// height and the unit labels their built texts until the user picks a mode.

namespace tavri {

class TForm1;
class TForm2;

void ApplyDefaultSettings(TForm1& form1, TForm2& form2);

}  // namespace tavri
