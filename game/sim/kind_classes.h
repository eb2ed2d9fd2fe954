// The kind classes: which kinds count as solid, as areas, as magnets and so on. Collision,
// the collision grid, the editor and the drawing all group kinds through these tests, so a
// kind joins a class here and nowhere else.
//
//   solid kinds          "ice", "solid", "button", "trampoline", "conveyor"
//   area kinds           "sludge", "boost", "water", "inarea", "nobuild", "push"
//   magnet kinds         "repel", "attract"
//   field kinds          the area kinds, the magnet kinds and "fan"
//   dot-affecting kinds  the solid kinds and the field kinds
//   fixed-size kinds     "repel", "attract", "hydraulic", "circlehydraulic", "fan", "logicbox",
//                        "label", "nail", "spout" (false for a row not in use)
//   vector kinds         "repel", "attract", "hydraulic", "circlehydraulic", "fan", "push",
//                        "spout" (false for a row not in use)
#pragma once

#include <array>
#include <cstdint>

#include "level/level.h"

namespace fizz {

namespace kindclass {
enum : uint8_t {
  kSolid = 1,
  kArea = 2,
  kMagnet = 4,
  kFan = 8,
  kFixedSize = 16,
  kVector = 32,
};

// One entry per Kind, in the enum's order; Kind::Unknown belongs to no class.
constexpr std::array<uint8_t, kKindCount + 1> kClasses = {
    kSolid,                          // Solid
    kSolid,                          // Ice
    kSolid,                          // Trampoline
    kSolid,                          // Conveyor
    kSolid,                          // Button
    kArea | kVector,                 // Push
    kArea,                           // Boost
    kArea,                           // Sludge
    kArea,                           // Water
    kArea,                           // InArea
    kArea,                           // NoBuild
    kMagnet | kFixedSize | kVector,  // Attract
    kMagnet | kFixedSize | kVector,  // Repel
    kFan | kFixedSize | kVector,     // Fan
    kFixedSize | kVector,            // Spout
    kFixedSize,                      // Label
    kFixedSize | kVector,            // Hydraulic
    kFixedSize | kVector,            // CircleHydraulic
    kFixedSize,                      // Nail
    kFixedSize,                      // LogicBox
    0,                               // Unknown
};

constexpr uint8_t of(Kind k) { return kClasses[static_cast<size_t>(k)]; }
}  // namespace kindclass

constexpr bool isSolidKind(Kind k) { return kindclass::of(k) & kindclass::kSolid; }
constexpr bool isAreaKind(Kind k) { return kindclass::of(k) & kindclass::kArea; }
constexpr bool isMagnetKind(Kind k) { return kindclass::of(k) & kindclass::kMagnet; }
constexpr bool isFieldKind(Kind k) {
  return kindclass::of(k) & (kindclass::kArea | kindclass::kMagnet | kindclass::kFan);
}
constexpr bool isDotAffectingKind(Kind k) {
  return kindclass::of(k) & (kindclass::kSolid | kindclass::kArea | kindclass::kMagnet | kindclass::kFan);
}
inline bool isFixedSizeKind(const Platform& p) {
  return p.inuse && (kindclass::of(p.kind) & kindclass::kFixedSize);
}
inline bool isVectorKind(const Platform& p) {
  return p.inuse && (kindclass::of(p.kind) & kindclass::kVector);
}

}  // namespace fizz
