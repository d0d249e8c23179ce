% The main job's run with its results written to the VTF file example.vtf for a
% viewer: the usage factor of each element while the run goes on, then, from the
% stored results of the run, the usage factors of the stress points on both shell
% sides appended to the same file.
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125
ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 90 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
ASSIGN WAVE-STATISTICS 270 ZRV-NA
DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.028
SELECT ELEMENTS INCLUDE ALL
% The next fatigue run writes the largest usage factor of each element.
DEFINE FATIGUE-RESULTS-VTF-FILE YES 'example' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR
RUN FATIGUE-CHECK PLATE 'Plate of 6 x 6 shells' ELEMENT-FATIGUE-CHECK YES ALL
% The stored results of the run: the accumulated usage factor of every stress point,
% appended ("OLD") after the tail of the file is checked.
PRINT FATIGUE-RESULTS-VTF-FILE ( PLATE ) 'example' OLD ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE USAGE-FACTOR
FILE EXIT
