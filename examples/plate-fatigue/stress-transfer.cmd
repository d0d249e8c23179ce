% The stress transfer functions of the shipped plate, written as 2-D plot series to
% the stress-transfer VTF file example-stf.vtf for a VTF viewer: at two stress points
% of element 5035 (the worst of the main job) as the results file holds them, then at
% one of its element check points against the wave period.
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
% Stress points 6 and 10 (top surface) of element 5035: the real and imaginary part of
% SXX and the equivalent stress (its amplitude, the largest over the phases), for the
% wave directions 0 and 90 degrees, against the angular frequency. ORVIDA names the
% VTF viewer the file is written for (the only choice); NEW makes the file afresh.
DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA 'example-stf' NEW ANGULAR-FREQUENCY BXN-FILE 5035 ( 6 10 ) SELECTION ( SxxRe SxxIm Seq ) ( 0 90 )
% Appended to the same file ("OLD"): the equivalent stress of check point 6 of the
% element (the stress points are the default check points), in the global frame,
% against the wave period; another abscissa starts a block of its own in the file.
DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA 'example-stf' OLD PERIOD ELEMENT 5035 RESULT-POINT GLOBAL ( 6 ) SELECTION ( Seq ) ( 0 )
FILE EXIT
