# The alert sounds, read as :/Sounds/<name>.wav. They sit with the platform layer, which plays them, so
# that the core's test binaries do not carry them.
set(SORVANE_SOUND_FILES
  resources/sounds/clear-bell.wav
  resources/sounds/tri-tone.wav
  resources/sounds/ui-beep.wav
  resources/sounds/achievement.wav
  resources/sounds/soft-melody.wav)
qt_add_resources(sorvane_platform sorvane_sounds PREFIX /Sounds BASE resources/sounds FILES ${SORVANE_SOUND_FILES})
