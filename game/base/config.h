// Capacities of the level tables and other fixed sizes, in one place.
//
// Rows are identities: wires, attachments, nails and files store row indices, so the
// tables are fixed arrays that are never compacted. The scans stop short of the last rows
// on purpose (see the comments), which is why the "scanned" bounds differ from the sizes.
#pragma once

#include <cstdint>

namespace fizz {

constexpr int kPlatformRows = 5000;       // rows 0..4999
constexpr int kPlatformScanLast = 4998;   // scans visit 0..4998; 4999 is the spare row
constexpr int kPlatformAllocLast = 4997;  // allocation never hands out 4998 (palette preview)
constexpr int kPalettePreviewRow = 4998;  // the create palette's preview object
constexpr int kSpareRow = 4999;           // lands here when the table is full; never scanned

constexpr int kDotRows = 4000;            // rows 0..3999; the simulation visits 0..maxdots-1

constexpr int kWireRows = 5000;           // rows 0..4999
constexpr int kWireScanLast = 4998;
constexpr int kWirePointSlots = 21;       // point slots per wire ...
constexpr int kWirePoints = 20;           // ... of which points 0..19 are used
constexpr int kWirePortStates = 6;

constexpr int kPaletteEntries = 31;       // allowance slots 0..30
constexpr int kPaletteOffered = 29;       // entries 0..28 have palette texts; 29, 30 only slots
constexpr int kAllowanceScanLast = 29;    // files carry allowances of entries 0..29

constexpr int kColorFlags = 7;            // flag 0 "Random", flags 1..6 enable colours 0..5
constexpr int kDotColors = 6;
constexpr int kSizeFlags = 6;

// Wire link codes: what a wire point is tied to.
constexpr int kLinkNone = -1;
constexpr int kLinkSecondPort = 5000;     // 5000 + p: second port of Platform p
constexpr int kLinkWireEnd0 = 15000;      // 15000 + w: end 0 of wire w
constexpr int kLinkWireEnd1 = 20000;      // 20000 + w: end 1 of wire w

constexpr int kWireSignalFull = 96;       // a wire that was just driven

}  // namespace fizz
