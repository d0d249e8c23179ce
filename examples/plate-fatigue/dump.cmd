% The dump of the main job's check for two elements: the stress transfer functions
% and the damage per wave direction and per check point (the dump file
% exampleDmp.lis), the probabilities of exceedance and the stress-range distribution
% with the Weibull parameters of every check point (the exceedance file
% examplePex.lis). The results file example.BXN is in the work folder.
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
% The dump of the next run: the files' name, written anew; then on or off: stress
% transfer functions, moments of the response spectra, damage per sea state, damage
% per direction, damage per check point; the probabilities of exceedance at 5
% levels; the stress-range distribution at 5 levels.
DEFINE FATIGUE-RESULTS-DUMP 'example' NEW ON OFF OFF ON ON ON 5 ON 5
% The least used and the worst element of the main job: 5016 to 5035 in steps of 19.
SELECT ELEMENTS ONLY GROUP 5016 5035 19
RUN FATIGUE-CHECK DUMPED 'Two elements dumped' ELEMENT-FATIGUE-CHECK YES ALL
FILE EXIT
