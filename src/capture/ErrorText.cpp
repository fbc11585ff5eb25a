/*
 * Maps a result code of the multimedia layer to the fixed English text of the device error box
 * through one switch, with the codes grouped under comments naming their family. Every text
 * returned is a string literal, so the pointer stays valid for the whole run and the caller must
 * neither free nor change it.
 */
#include "capture/ErrorText.h"

namespace tavri {

const char* WaveErrorText(std::uint16_t code) {
  switch (code) {
    // Success maps to the empty text, so a caller that asks without a failure gets nothing it
    // could show as an error.
    case 0: return "";
    // General multimedia codes.
    case 1: return "Wave Device Error";
    case 2: return "Wave Device ID out of range";
    case 3: return "Wave Driver failed to enable";
    case 4: return "Wave Device already allocated";
    case 5: return "Wave Device handle is invalid";
    case 6: return "No Wave Device driver present";
    case 7: return "Memory allocation error - Wave Device";
    case 8: return "Function isn't supported";
    case 9: return "Error value out of range";
    case 10: return "Invalid flag passed to Wave Device";
    case 11: return "Invalid parameter passed to Wave Device";
    // Wave codes.
    case 32: return "Format Not supported by Wave Device";
    case 33: return "Still playing";
    case 34: return "Wave Header not prepared";
    case 35: return "Device is synchronous";
    // MIDI codes.
    case 64: return "Wave Header not prepared";
    case 65: return "Still playing";
    case 66: return "No current map for Device";
    case 67: return "Hardware is still busy";
    case 68: return "Wave Port no longer connected";
    case 69: return "Wave Device - invalid setup";
    // Timer codes.
    case 97: return "Timer request not completed";
    case 129: return "Invalid Time struct size";
    // Joystick codes.
    case 165: return "Joystick - bad parameters";
    case 166: return "Joystick request not completed";
    case 167: return "Joystick is unplugged";
    // Multimedia-file codes.
    case 257: return "Wave File not found or file error";
    case 258: return "Out of memory";
    case 259: return "Cannot open Device";
    case 260: return "Cannot close Device";
    case 261: return "Cannot read";
    case 262: return "Cannot write";
    case 263: return "Cannot seek";
    case 264: return "Cannot expand file";
    case 265: return "Data Chunk not found";
    case 266: return "Media File is unbuffered";
    // Every code not listed lands here, including the gaps between the families (12 to 31, for
    // example), so any 16-bit input yields a non-null text.
    default: return "An unknown error has occured!";
  }
}

}  // namespace tavri
