// Resource numbers shared by the .rc script and the code.
#pragma once

#define VARNELO_IDI_MONITOR 1
#define VARNELO_RC_LOGO "LOGO"
#define VARNELO_RC_PAYLOAD "PAYLOAD"
