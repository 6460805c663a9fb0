#pragma once

class IODeviceT;

// The standard variables V_ProcessDataInput (index 40) and V_ProcessDataOutput (index 41) carry
// the device's process data, but their standard datatypes are placeholders without a layout,
// so menus that reference their record items would find nothing. This gives each the layout of
// the device's own process data input or output: that of the ProcessData without condition,
// else of the first ProcessData. The variables are read as a whole (no subindex access), the
// way the device sends its process data. Variables that have a layout already stay as they are.
void giveProcessDataLayout(IODeviceT *document);
