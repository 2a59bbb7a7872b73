# Set-up of the stand-ins' test programs (included by tests/CMakeLists.txt
# after their areas): the sample image embedded into sim_tests and copied
# beside it as Sample.hap, the SDK and its variants by path, and on ELF
# systems the library that defines every stand-in name ahead of them.
set(_velm_sim_sample ${CMAKE_CURRENT_LIST_DIR}/data/Sample.hapsrc)
if(TARGET sim_tests)
  velm_add_applet_image(sim_tests ${_velm_sim_sample} Sample)
  velm_use_sdk_variants(sim_tests)
  target_link_libraries(sim_tests PRIVATE velm_os)
  target_compile_definitions(sim_tests PRIVATE VELMSIM_SAMPLE_SOURCE="${_velm_sim_sample}"
                                               VELMSIM_SAMPLE_HAP="$<TARGET_FILE_DIR:sim_tests>/Sample.hap")
endif()
if(TARGET sim_hygiene_tests)
  velm_use_sdk_variants(sim_hygiene_tests)
  target_compile_definitions(sim_hygiene_tests PRIVATE VELMSIM_SAMPLE_SOURCE="${_velm_sim_sample}")
endif()
if(NOT WIN32)
  add_library(sim_test_interposer SHARED ${CMAKE_CURRENT_LIST_DIR}/hygiene/interposer/Interposer.cpp)
endif()
