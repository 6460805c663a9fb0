#pragma once

// Registers the types that the communication signals carry between the UI thread and a
// device's worker thread, so that queued connections can copy them. Safe to call repeatedly
// and from any thread.
void registerCommunicationMetaTypes();
