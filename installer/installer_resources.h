// Resource numbers of the installer.
#pragma once

#define kSaverResource 11     // "DATA": the built Pictavo.scr, byte for byte
#define kHelpFileResource 12  // "DATA": the built pictavo.hlp
