# Checks that the sources keep to the layering the libraries declare:
#   core <- keyboard, window_access <- delivery <- send_flow <- main_window <- app
#   core <- settings <- main_window
#   core <- pressing <- main_window
#   core <- prediction <- main_window
#   core <- saved_texts <- main_window, command_line
#   send_flow <- command_line <- app
# - no file outside a win32/ folder (or the entry point in app/) includes a Windows header;
# - a win32/ folder includes no other subsystem's win32/ folder, only the shared floor
#   platform/win32;
# - no subsystem includes one above it, and portable code includes no win32/ header at all.
# Run as: cmake -DSOURCE_DIR=<src> -P check_layering.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# What each subsystem may include besides itself.
set(below_core "")
set(below_platform core)
set(below_keyboard core)
set(below_window_access core)
set(below_delivery core window_access)
set(below_settings core)
set(below_pressing core)
set(below_prediction core)
set(below_saved_texts core)
set(below_send_flow core window_access delivery)
set(below_layout core keyboard)
set(below_keycaps core keyboard layout)
set(below_message_placement core)
set(below_copy_notice core)
set(below_controls core message_placement)
set(below_notation_window core delivery settings message_placement)
set(below_clipboard_hotkey core)
set(below_window_menu core delivery settings)
set(below_suggestion_row core keyboard prediction layout)
set(below_press_targets core keyboard layout pressing prediction suggestion_row)
set(below_main_window core keyboard window_access delivery send_flow settings pressing prediction
    layout keycaps controls message_placement copy_notice notation_window window_menu suggestion_row
    clipboard_hotkey saved_texts)
set(below_command_line core window_access delivery send_flow saved_texts)

# By family where the SDK names them so (win*.h, and the *api.h / *apiset.h split of the
# Win32 API such as handleapi.h), and by name for the rest.
set(windows_headers "win[a-z0-9_]*|[a-z0-9_]+api(set)?|commctrl|shlobj|shlwapi|objbase|objidl|ole2|oleauto|unknwn|wtypes|tchar|uxtheme|imm|mmsystem|tlhelp32|psapi|versionhelpers|commdlg|richedit|sddl|ntdef|ntstatus")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp
     ${SOURCE_DIR}/*.rc.in)
set(problems "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" subsystem "${source}")
  set(in_win32 FALSE)
  if(source MATCHES "/win32/")
    set(in_win32 TRUE)
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      string(TOLOWER "${header}" lower)
      if(lower MATCHES "^(${windows_headers})\\.h$" AND NOT in_win32 AND NOT subsystem STREQUAL "app")
        list(APPEND problems "${source}: includes the Windows header <${header}> outside a win32/ folder")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" target "${header}")
      if(subsystem STREQUAL "app" OR target STREQUAL "${header}")
        continue()  # the entry point wires everything; a bare name is the file's own folder
      endif()
      if(NOT DEFINED below_${target} AND NOT DEFINED below_${subsystem})
        continue()
      endif()
      if(header MATCHES "/win32/")
        if(NOT in_win32)
          list(APPEND problems "${source}: portable code includes the adapter header \"${header}\"")
        elseif(NOT target STREQUAL subsystem AND NOT target STREQUAL "platform")
          list(APPEND problems "${source}: includes another subsystem's win32/ folder (\"${header}\"), where only platform/win32 is shared")
        endif()
      elseif(NOT target STREQUAL subsystem)
        list(FIND below_${subsystem} ${target} found)
        if(found EQUAL -1)
          list(APPEND problems "${source}: includes \"${header}\" from ${target}, which ${subsystem} does not stand on")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "The layering is broken:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Layering kept in ${count} files.")
