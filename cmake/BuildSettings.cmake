# Build-time constants; each one can be overridden at run time by the environment variable
# of the same name (see platform/foundation/Settings.h).
set(ZAVRO_SERVICE_HOST "127.0.0.1:8443" CACHE STRING "Service host, optionally with a port")
set(ZAVRO_SIGNING_SALT "k7Qm2Rt9Vx4Bn8Lp3Hs6Jd1Fw5Gc0Zy7Ue2Ta9Mo4Ki6Nb3Xr8Pv1Sq5Wh0Ej2Dc" CACHE STRING "Request-signing salt (64 letters and digits)")
set(ZAVRO_STORE_ID "1598765432" CACHE STRING "Store identifier of the application (10 digits)")
set(ZAVRO_AD_UNIT_ID "ca-app-pub-0000000000000000/0000000000" CACHE STRING "Rewarded advertisement unit identifier")
set(ZAVRO_ANALYTICS_KEY "255EE17A9F4349DBA3F9DAF380D35B9E" CACHE STRING "Analytics application key (32 upper-case hexadecimal digits)")

set(ZAVRO_SOURCE_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources")
configure_file("${PROJECT_SOURCE_DIR}/platform/foundation/BuildSettings.h.in"
               "${PROJECT_BINARY_DIR}/generated/platform/foundation/BuildSettings.h" @ONLY)
