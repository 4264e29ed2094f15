#pragma once

#include "windows/properties/item_props_gump.h"

#include <cstdint>
#include <string>

// The item property window and the property cache it shows.

// Empties the property request queue and drops every cached property list.
void ResetPropertyCache();

// The cached property lists, one per object serial. A new list replaces the old one: it is
// cleared, gets its entries in order (a localised text id and its TAB-separated arguments) and is
// finished, which takes the serial off the request queue and refreshes the property windows.
void ClearPropertyList(uint32_t serial);
void AddPropertyEntry(uint32_t serial, uint32_t revision, uint32_t textId, const char16_t* arguments);
void FinishPropertyList(uint32_t serial);
// True when the serial has no cached list or an older revision than the one announced.
bool IsPropertyRevisionNewer(uint32_t serial, uint32_t revision);
// A list announced newer: dropped for an object lying in the world (fetched when it is clicked),
// else asked for.
void InvalidatePropertyList(uint32_t serial);
void QueuePropertyRequest(uint32_t serial);
// The display mode of item properties: 0 at the icon, 1 always up, 2 following the mouse, 3 on a
// single click.
int32_t ItemPropsDisplayMode();

// The object's name from its cached property list, cut as the shop rows want it (centred in
// "<CENTER>" when asked; the amount part of a stack's name dropped unless keepAmount); without a
// list the object's own name when it is an item in the world, and a property request is queued.
// Empty when neither exists.
std::u16string GetPropertyName(uint32_t serial, bool centre, bool keepAmount);

namespace ItemProps {
// A hover (fromClick 0) or a click (fromClick 1) on the object: the property window follows as its
// display mode says. fullTitle keeps the amount in a title.
void OnHover(uint32_t serial, int32_t fromClick, int32_t fullTitle);
// Texts, size and place of the window again; keep leaves a collapsed window collapsed and an open
// one where it is.
void Refresh(bool keep);
// A mode of 4 or more wraps to 0; store also keeps it as the display mode option, which the options
// window, macros and the preferences files set it through.
void SetMode(int32_t mode, bool store);
} // namespace ItemProps
