# The table's sound files, made at build time from espeak-ng and sox into
# <build>/common/music and <build>/common/plimsk, beside <build>/bin.
find_program(TW_ESPEAK espeak-ng)
find_program(TW_SOX sox)
if(NOT TW_ESPEAK OR NOT TW_SOX)
  message(FATAL_ERROR "The sound files need espeak-ng and sox: install them "
                      "(bash scripts/setup.sh does).")
endif()

# The voice codes of the table server's profiles, each profile's two codes
# run together; the empty entry stands for profiles without voice codes.
set(TW_VOICE_CODES "" CACHE STRING "Voice codes to make voice files for (a list)")

set(TW_SOUND_DIR ${CMAKE_BINARY_DIR}/common)
set(TW_SOUND_SCRIPT ${PROJECT_SOURCE_DIR}/scripts/make_sounds.sh)
add_custom_command(
  OUTPUT ${TW_SOUND_DIR}/sounds.stamp
  COMMAND bash ${TW_SOUND_SCRIPT} ${TW_SOUND_DIR} ${TW_VOICE_CODES}
  COMMAND ${CMAKE_COMMAND} -E touch ${TW_SOUND_DIR}/sounds.stamp
  DEPENDS ${TW_SOUND_SCRIPT}
  COMMENT "Making the sound files"
  VERBATIM)
add_custom_target(tw_sounds ALL DEPENDS ${TW_SOUND_DIR}/sounds.stamp)
# cmake/install.cmake installs them beside the installed programs.
