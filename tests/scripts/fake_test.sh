#!/bin/sh
# A stand-in for a test program, for the counting check: each argument is a line it prints, in
# GoogleTest's words ("run:A.a", "ok:A.a", "failed:A.a", "skipped:A.a"), or what it then does
# ("crlf" ends the lines as a Windows program under Wine does, "exit:N", "segv").
eol='\n'
for step in "$@"; do
  case $step in
    crlf) eol='\r\n' ;;
    run:*) printf "[ RUN      ] %s$eol" "${step#run:}" ;;
    ok:*) printf "[       OK ] %s (1 ms)$eol" "${step#ok:}" ;;
    # Each followed by the list GoogleTest prints at the end, which names the case again.
    failed:*) printf "[  FAILED  ] %s (1 ms)$eol[  FAILED  ] 1 test, listed below:$eol[  FAILED  ] %s$eol" \
      "${step#failed:}" "${step#failed:}" ;;
    # GoogleTest's own words, then the message the test gave (here "why" and the case's name).
    skipped:*) printf "fake.cpp:1: Skipped${eol}why %s$eol$eol[  SKIPPED ] %s (0 ms)$eol[  SKIPPED ] 1 test, listed below:$eol[  SKIPPED ] %s$eol" \
      "${step#skipped:}" "${step#skipped:}" "${step#skipped:}" ;;
    exit:*) exit "${step#exit:}" ;;
    segv) kill -SEGV $$ ;;
  esac
done
