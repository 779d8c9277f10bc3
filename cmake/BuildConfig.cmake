# Build-time configuration, written into a generated header (BuildConfig.h).
set(SORVANE_BUILD_NUMBER "1" CACHE STRING "Build number")
set(SORVANE_UPDATE_FEED_URL "https://updates.sorvane.app/appcast.xml" CACHE STRING "Update feed URL")
set(SORVANE_UPDATE_PUBLIC_KEY "REPLACE_WITH_BASE64_ED25519_PUBLIC_KEY" CACHE STRING "Base64 Ed25519 update-signing key")
set(SORVANE_CRASH_REPORT_URL "" CACHE STRING "Crash-report address (empty: crash reporting is off)")
set(SORVANE_FEEDBACK_URL "https://sorvane.app/api/feedback" CACHE STRING "Feedback endpoint")
set(SORVANE_DONATION_URL "https://sorvane.app/support" CACHE STRING "Donation page")
# One hosted checkout page per donation amount.
set(SORVANE_CHECKOUT_COFFEE_URL "https://sorvane.app/support/coffee" CACHE STRING "Checkout page of the $5 donation")
set(SORVANE_CHECKOUT_AFTERNOON_URL "https://sorvane.app/support/slow-afternoon" CACHE STRING "Checkout page of the $10 donation")
set(SORVANE_CHECKOUT_KEEP_GOING_URL "https://sorvane.app/support/keep-going" CACHE STRING "Checkout page of the $20 donation")
set(SORVANE_PRIVACY_URL "https://sorvane.app/privacy" CACHE STRING "Privacy policy page")
set(SORVANE_LICENSE_URL "https://sorvane.app/license" CACHE STRING "Licence agreement page")
set(SORVANE_AUTHOR_GIVEN_NAME "Mira" CACHE STRING "Author's given name shown in the About window")

foreach(var SORVANE_UPDATE_FEED_URL SORVANE_CRASH_REPORT_URL SORVANE_FEEDBACK_URL
            SORVANE_DONATION_URL SORVANE_CHECKOUT_COFFEE_URL SORVANE_CHECKOUT_AFTERNOON_URL
            SORVANE_CHECKOUT_KEEP_GOING_URL SORVANE_PRIVACY_URL SORVANE_LICENSE_URL)
  if(NOT "${${var}}" STREQUAL "" AND NOT "${${var}}" MATCHES "^https://")
    message(FATAL_ERROR "${var} must be an https URL, got '${${var}}'")
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConfig.h.in ${CMAKE_BINARY_DIR}/generated/BuildConfig.h @ONLY)
