# Each source folder is a layer. A target sees a layer's headers only through
# the layer's own include root, a folder holding one link to it, which comes
# with linking the layer's library: an include that goes the wrong way does
# not compile. Layers point one way: vst <- host, vst <- plugin -> engine -> params, and
# plugin -> editor -> toolkit, params. Every layer may use common.
set(K77S_LAYER_ROOTS "${CMAKE_BINARY_DIR}/layers")
foreach(layer common params vst host engine resources toolkit editor plugin)
  file(MAKE_DIRECTORY "${K77S_LAYER_ROOTS}/${layer}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${layer}" "${K77S_LAYER_ROOTS}/${layer}/${layer}" SYMBOLIC)
endforeach()

# The headers of layer, for target and for whatever links it.
function(k77s_layer target layer)
  target_include_directories(${target} PUBLIC "${K77S_LAYER_ROOTS}/${layer}")
endfunction()
