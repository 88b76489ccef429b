// Resource numbers shared by the resource script and the code.
#pragma once

#define IDS_DESCRIPTION 1
#define IDS_INI_FILE 1001
#define IDS_INI_SECTION 1007

#define IDD_CONFIGURE 2003

#define IDI_PICTAVO 1
