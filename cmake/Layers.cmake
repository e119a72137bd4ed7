# The game's folders as layers, lowest first. Each layer names the layers right below it; it may
# include those and everything they may include, never anything above. src/CMakeLists.txt builds
# one library per layer from this table, and cmake/CheckLayers.cmake (a test) scans the includes
# against it.
set(BUBBLES_LAYERS platform data bubbles levels shooter game presentation tutorials reporting editor scenes playtest app)
set(BUBBLES_LAYER_platform_BELOW "")
set(BUBBLES_LAYER_data_BELOW platform)
set(BUBBLES_LAYER_bubbles_BELOW data)
set(BUBBLES_LAYER_levels_BELOW bubbles)
set(BUBBLES_LAYER_shooter_BELOW levels)
set(BUBBLES_LAYER_game_BELOW shooter)
set(BUBBLES_LAYER_presentation_BELOW game)
set(BUBBLES_LAYER_tutorials_BELOW game)
set(BUBBLES_LAYER_reporting_BELOW game)
# The level editor's aids: built only with BUBBLES_EDITOR_AIDS, and never part of the game program.
set(BUBBLES_LAYER_editor_BELOW presentation)
set(BUBBLES_LAYER_scenes_BELOW presentation tutorials reporting)
# The playtest bot and its figures: plays the built game through its touch input.
set(BUBBLES_LAYER_playtest_BELOW scenes)
set(BUBBLES_LAYER_app_BELOW scenes)

# Every layer `layer` may include (itself not counted), into `out`.
function(bubbles_layer_reach layer out)
  set(reach "")
  set(pending ${BUBBLES_LAYER_${layer}_BELOW})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND pending ${BUBBLES_LAYER_${next}_BELOW})
    endif()
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()
