% RESPONSE FILE READ: the hydrodynamic results of a wave-load analysis of one
% vessel, read from the formatted result interface file vessel.BXF (in the work
% folder) into a data set of its own, and printed.
SET PRINT FILE 60 24 './' 'vessel' LANDSCAPE
RESPONSE FILE READ './' 'vessel' BXF-FORMATTED
% The data sets of the model and what the vessel's data set holds.
RESPONSE PRINT DATA-SETS
RESPONSE PRINT OVERVIEW ALL
RESPONSE PRINT OVERVIEW RESPONSE-VARIABLES
% Heave and pitch of the vessel in head, beam and following seas.
RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER ('HEAVE' 'PITCH') (0 90 180)
% The vessel's mass, damping and restoring matrices, and the scatter diagram of the
% file (of the waves from 90 degrees), now wave statistics of the model.
RESPONSE PRINT OVERVIEW MATRICES
PRINT WAVE-STATISTICS 'SCAT1'
FILE EXIT
