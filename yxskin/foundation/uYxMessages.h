#pragma once
// The library's own window messages (WM_USER + 2001 and up).
#include <cstdint>

namespace yx {

// Redraw a skinned control from scratch.
constexpr uint32_t SKM_REFRESHCONTROL = 0x0BD1;
// Repaint a skinned form's frame (and what follows it: top border, alpha form).
constexpr uint32_t SKM_NCPAINT = 0x0BD3;
// Rebuild a skinned form's background for its current style.
constexpr uint32_t SKM_RESETBACKGROUND = 0x0BD4;
// Re-apply the main skin after a skin configuration change.
constexpr uint32_t SKM_SKINRESCHANGED = 0x0BD5;
// A title-bar control registers with / leaves its form; WParam = the control.
constexpr uint32_t SKM_ADDNCCONTROL = 0x0BD6;
constexpr uint32_t SKM_REMOVENCCONTROL = 0x0BD7;
// Tray icon notifications; a menu-like dialog announcing itself (WParam).
constexpr uint32_t SKM_NOTIFY2008 = 0x0BD8;
// A menu-like dialog going away (WParam).
constexpr uint32_t SKM_NOTIFY2009 = 0x0BD9;
// A skinned form finishing its show.
constexpr uint32_t SKM_FORMSHOWN = 0x0BDA;
// The title-bar edit painted: recapture the embedded editor's position.
constexpr uint32_t SKM_NCEDITPAINTED = 0x0BDB;

}  // namespace yx
