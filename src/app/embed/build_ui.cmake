# Runs the UI build unless ui/dist is already newer than every UI source (as after `make ui`),
# so a build that has just produced ui/dist does not produce it twice.
#   cmake -DUI_DIR=... -DNPM=... -DSTAMP=... -P build_ui.cmake
set(index ${UI_DIR}/dist/index.html)
set(stale TRUE)
if(EXISTS ${index})
  set(stale FALSE)
  file(GLOB_RECURSE sources
    ${UI_DIR}/src/* ${UI_DIR}/api/* ${UI_DIR}/foundation/* ${UI_DIR}/planner/*
    ${UI_DIR}/screens/* ${UI_DIR}/focus/* ${UI_DIR}/platform/* ${UI_DIR}/public/*)
  list(APPEND sources ${UI_DIR}/index.html ${UI_DIR}/package.json ${UI_DIR}/package-lock.json
    ${UI_DIR}/vite.config.ts ${UI_DIR}/tsconfig.json)
  foreach(source IN LISTS sources)
    if(EXISTS ${source} AND ${source} IS_NEWER_THAN ${index})
      set(stale TRUE)
      break()
    endif()
  endforeach()
endif()
if(stale)
  execute_process(COMMAND ${NPM} run --silent build WORKING_DIRECTORY ${UI_DIR}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the UI build failed")
  endif()
endif()
file(TOUCH ${STAMP})
